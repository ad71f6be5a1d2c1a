// SPDX-License-Identifier: Apache-2.0
// Gray image of width x height pixels, one byte per pixel in storage and
// 32-bit unsigned values at the interface (stored modulo 256).
//
//   (0,0) ----> x
//     |
//     v  y        pixel (x, y) is cell x + y * width of the plane
//
// Reading outside the image yields 999999999, a value above every pixel, so a
// darker-than test treats every point outside as light; writing outside is
// ignored.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/image/Channel32.h"
#include "core/image/ResampleRows.h"

namespace AztecCore {
namespace Image {

class RGBBuf;

// Owns a plane and hands it out with the constness of its holder: through a
// const image the plane is const too, so a reader cannot move the row
// selections of a frame it was only lent.
class OwnedPlane {
public:
    explicit OwnedPlane(std::unique_ptr<Channel32> plane) : plane(std::move(plane)) {}
    Channel32* operator->() { return plane.get(); }
    const Channel32* operator->() const { return plane.get(); }
    Channel32& operator*() { return *plane; }
    const Channel32& operator*() const { return *plane; }
    Channel32* get() { return plane.get(); }
    const Channel32* get() const { return plane.get(); }

private:
    std::unique_ptr<Channel32> plane;
};

class GrayBuf {
public:
    static constexpr unsigned int outside = 999999999u;

    GrayBuf();                                // empty: 0 x 0
    explicit GrayBuf(const GrayBuf* other);   // deep copy
    // Image of the first width * height bytes of a row-major frame without
    // padding. std::invalid_argument when the frame holds fewer bytes or
    // more than INT_MAX pixels are asked for (the sizes in its text); a
    // negative width or height gives an empty image.
    GrayBuf(const std::vector<unsigned char>& frame, int width, int height);
    // The same from a pointer the caller vouches for (width * height bytes);
    // std::invalid_argument for a null pointer with a non-empty size.
    GrayBuf(const unsigned char* frame, int width, int height);
    // The same from rows `rowStride` bytes apart (stride >= width), for
    // camera planes with padded rows; the caller vouches for
    // (height - 1) * rowStride + width bytes. std::invalid_argument for a
    // null pointer with a non-empty size or a stride below the width.
    GrayBuf(const unsigned char* frame, int width, int height, int rowStride);
    ~GrayBuf();
    GrayBuf(const GrayBuf&) = delete;

    // Becomes what the constructors above would build, reusing this image's
    // storage: no allocation when it held a frame at least as large.
    void recycle();
    void assign(const std::vector<unsigned char>& frame, int width, int height);
    // The same image without the copy: it reads the caller's bytes in place
    // until the next recycle, assign or borrow (they must stay alive and
    // unchanged until then), and copies them on its first write, so it
    // reads and writes as assign's image would. The same exceptions.
    void borrow(const std::vector<unsigned char>& frame, int width, int height);
    GrayBuf& operator=(const GrayBuf&) = delete;

    // Cells keep their linear positions (content re-wraps with the new
    // width); new cells are 0. Call clear() for a clean image.
    // std::invalid_argument beyond INT_MAX pixels.
    void setSize(int w, int h);

    unsigned int get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return outside;
        return channel->get(x, y);
    }
    void set(int x, int y, unsigned int v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        channel->set(x, y, v);
    }
    bool isValid() const { return width > 0 && height > 0; }
    void clear(unsigned int v);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // Colour conversion, contrast stretch and the edge-moving resampler.
    void fromBuf(const RGBBuf* rgb);
    void normalize();
    void resampleBinaryImage(const GrayBuf* source);
    // The rows of `source` as the resampler's edges, for enlarging one image
    // at many sizes without its pixels: false (rows emptied) when they would
    // take more than `limitBytes`. std::invalid_argument for a null source.
    bool resampleEdgesOf(const GrayBuf* source, ResampleRows& rows, size_t limitBytes);
    // What resampleBinaryImage gives for the image `rows` were taken from.
    void resampleBinaryImage(const ResampleRows& rows);
    void initResample(int n);
    void resampleRow(const GrayBuf* source, GrayBuf* destination, int y);
    void resampleCol(const GrayBuf* source, GrayBuf* destination, int x);
    int resampleProcessData();

    OwnedPlane channel;  // public: row scans use the plane directly

private:
    void fill(const unsigned char* frame, long long rowStride);
    // Row y of `source` (resampleLength pixels) as differences into the
    // scratch; gives its first value.
    int rowDifferences(const GrayBuf& source, int y);
    // The column pass of the whole-image resampler over `n` rows whose values
    // at bw columns from x0 rowValues(row, x0, bw, out) gives.
    void resampleColumns(int n, const std::function<void(int, int, int, int*)>& rowValues);

    int width = 0;
    int height = 0;
    // resampling state
    int resampleLength = 0;
    std::unique_ptr<std::vector<int>> differences;
    std::unique_ptr<std::vector<float>> edgePositions;
    std::unique_ptr<std::vector<int>> edgeSteps;
};

}  // namespace Image
}  // namespace AztecCore
