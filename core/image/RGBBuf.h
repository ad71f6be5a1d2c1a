// SPDX-License-Identifier: Apache-2.0
// Colour image of three byte planes, with loaders for one-, three- and
// four-byte pixel formats. Sizes must not be negative (std::invalid_argument);
// a zero width or height gives an empty image. A loader checks its source
// before it touches the image, so a refused load leaves the image as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/image/Channel8.h"

namespace AztecCore {
namespace Image {

class RGBBuf {
public:
    RGBBuf();
    ~RGBBuf();
    RGBBuf(const RGBBuf&) = delete;
    RGBBuf& operator=(const RGBBuf&) = delete;

    // New planes of that size, all bytes 0.
    void setSize(int width, int height);
    // One byte per pixel into blue (red and green 0). `bytes` is borrowed;
    // std::out_of_range when it holds fewer than width * height bytes,
    // std::invalid_argument when it is null.
    void fromWriteableBitmap(std::vector<unsigned char>* bytes, int width, int height);
    // R, G, B per pixel, rows from the top; std::invalid_argument when the
    // source holds fewer than 3 * width * height bytes.
    void fromWriteableBitmapRGB(const std::vector<unsigned char>& bytes, int width, int height);
    // B, G, R, A per pixel (alpha ignored) from a buffer the caller vouches
    // for (4 * width * height bytes, borrowed); std::invalid_argument when
    // null with a non-empty size.
    void fromWriteableBitmapBGRA(const unsigned char* bytes, int width, int height);
    // The same with the buffer's length in bytes: std::invalid_argument when
    // it is shorter than 4 * width * height.
    void fromWriteableBitmapBGRA(const unsigned char* bytes, size_t length, int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    std::unique_ptr<Channel8> red;
    std::unique_ptr<Channel8> green;
    std::unique_ptr<Channel8> blue;

private:
    void _loadInterleaved(const unsigned char* bytes, int width, int height, int pixelBytes,
                          int redAt, int greenAt, int blueAt);

    int width = 0;
    int height = 0;
};

}  // namespace Image
}  // namespace AztecCore
