// SPDX-License-Identifier: Apache-2.0
#include "core/image/RGBBuf.h"

#include <stdexcept>
#include <string>

namespace AztecCore {
namespace Image {
namespace {

// Splits packed pixel bytes into three separate byte planes of one common size. Each loader checks
// the size first, then the source, and only then resizes and writes; the size must come first
// because neededBytes casts to unsigned, where a negative number would turn huge. The three- and
// four-byte loaders differ only in the pixel width and channel offsets they pass to
// _loadInterleaved, while the one-byte loader fills the planes itself. A load replaces the planes
// only when the size changes.
void checkSize(const char* who, int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument(std::string(who) + ": negative size " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

// Bytes a source of `pixelBytes` per pixel must hold; unsigned 64-bit, so no
// product of two ints and a small factor overflows.
unsigned long long neededBytes(int width, int height, int pixelBytes) {
    // The casts come before the multiplication: 65536 x 65536 at 4 bytes is 2^34, which an int
    // product could not hold.
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) *
           static_cast<unsigned long long>(pixelBytes);
}

void refuseShort(const char* who, unsigned long long have, unsigned long long need) {
    if (have < need)
        throw std::invalid_argument(std::string(who) + ": source holds " + std::to_string(have) +
                                    " bytes, needs " + std::to_string(need));
}

}  // namespace

RGBBuf::RGBBuf()
    : red(std::make_unique<Channel8>(0, 0)),
      green(std::make_unique<Channel8>(0, 0)),
      blue(std::make_unique<Channel8>(0, 0)) {}

RGBBuf::~RGBBuf() = default;

void RGBBuf::setSize(int w, int h) {
    checkSize("RGBBuf::setSize", w, h);
    // all three planes first, so a failed allocation leaves the image as it was
    auto r = std::make_unique<Channel8>(w, h);
    auto g = std::make_unique<Channel8>(w, h);
    auto b = std::make_unique<Channel8>(w, h);
    // Moving the pointers cannot throw, so planes and size change together. The old planes are
    // freed here, which invalidates row pointers taken from them earlier.
    red = std::move(r);
    green = std::move(g);
    blue = std::move(b);
    width = w;
    height = h;
}

void RGBBuf::fromWriteableBitmap(std::vector<unsigned char>* bytes, int w, int h) {
    checkSize("RGBBuf::fromWriteableBitmap", w, h);
    if (bytes == nullptr) throw std::invalid_argument("RGBBuf::fromWriteableBitmap: null source");
    const unsigned long long need = neededBytes(w, h, 1);
    if (bytes->size() < need)
        throw std::out_of_range("RGBBuf::fromWriteableBitmap: source holds " +
                                std::to_string(bytes->size()) + " bytes, needs " +
                                std::to_string(need));
    if (w != width || h != height) setSize(w, h);
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
        // rowPut takes only x, so each plane must be on row y before the inner loop writes.
        red->selectRow(y);
        green->selectRow(y);
        blue->selectRow(y);
        for (int x = 0; x < width; ++x) {
            red->rowPut(x, 0);
            green->rowPut(x, 0);
            blue->rowPut(x, bytes->at(i++));
        }
    }
}

void RGBBuf::fromWriteableBitmapRGB(const std::vector<unsigned char>& bytes, int w, int h) {
    checkSize("RGBBuf::fromWriteableBitmapRGB", w, h);
    refuseShort("RGBBuf::fromWriteableBitmapRGB", bytes.size(), neededBytes(w, h, 3));
    _loadInterleaved(bytes.data(), w, h, 3, 0, 1, 2);
}

void RGBBuf::fromWriteableBitmapBGRA(const unsigned char* bytes, int w, int h) {
    checkSize("RGBBuf::fromWriteableBitmapBGRA", w, h);
    // Null passes for an empty size because _loadInterleaved returns before it reads the source.
    if (bytes == nullptr && neededBytes(w, h, 4) > 0)
        throw std::invalid_argument("RGBBuf::fromWriteableBitmapBGRA: null source");
    _loadInterleaved(bytes, w, h, 4, 2, 1, 0);
}

void RGBBuf::fromWriteableBitmapBGRA(const unsigned char* bytes, size_t length, int w, int h) {
    checkSize("RGBBuf::fromWriteableBitmapBGRA", w, h);
    // A null source counts as 0 bytes, so it is refused unless the size is empty too.
    refuseShort("RGBBuf::fromWriteableBitmapBGRA", bytes == nullptr ? 0 : length,
                neededBytes(w, h, 4));
    _loadInterleaved(bytes, w, h, 4, 2, 1, 0);
}

void RGBBuf::_loadInterleaved(const unsigned char* bytes, int w, int h, int pixelBytes, int redAt,
                              int greenAt, int blueAt) {
    if (w != width || h != height) setSize(w, h);
    // Comes after setSize, so an empty load such as 0 x 5 still gives the image its new size.
    if (width <= 0 || height <= 0) return;
    const unsigned char* p = bytes;
    for (int y = 0; y < height; ++y) {
        unsigned char* const r = red->rowCells(y);
        unsigned char* const g = green->rowCells(y);
        unsigned char* const b = blue->rowCells(y);
        // p runs on from row to row, so source rows must be packed without padding. At width 10
        // and 4 bytes per pixel, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92, and with redAt
        // 2 its red is byte 94.
        for (int x = 0; x < width; ++x, p += pixelBytes) {
            r[x] = p[redAt];
            g[x] = p[greenAt];
            b[x] = p[blueAt];
        }
    }
}

}  // namespace Image
}  // namespace AztecCore
