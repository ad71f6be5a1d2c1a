// SPDX-License-Identifier: Apache-2.0
// Pixels the caller owns, borrowed for one call: rows from the top, each row
// `rowStride` bytes after the previous one (stride >= the row's bytes, as
// camera planes deliver them), pixels from the left in `format`.
//
// Build one with the named factories, whose width, height and stride cannot
// change places:
//
//     auto view = ImageView::gray(frame.data(), frame.size(), Width{640}, Height{480});
//     auto rgb = ImageView::colour(PixelFormat::Rgb, p, n, Width{w}, Height{h}, RowStride{s});
//
// The fields stay public, so `ImageView{data, size, width, height, stride}`
// (gray) still compiles as before.
#pragma once

#include <cstddef>
#include <vector>

namespace ZELBarcodeReader {

enum class PixelFormat {
    Gray,  // one byte per pixel
    Rgb,   // red, green, blue
    Rgba,  // red, green, blue, alpha (alpha ignored)
    Bgra,  // blue, green, red, alpha (alpha ignored)
};

// Bytes per pixel of a format.
constexpr int bytesPerPixel(PixelFormat f) {
    return f == PixelFormat::Gray ? 1 : f == PixelFormat::Rgb ? 3 : 4;
}

struct Width {
    explicit constexpr Width(int pixels) : value(pixels) {}
    int value;
};
struct Height {
    explicit constexpr Height(int pixels) : value(pixels) {}
    int value;
};
struct RowStride {
    explicit constexpr RowStride(int bytes) : value(bytes) {}
    int value;
};

struct ImageView {
    const unsigned char* data = nullptr;
    size_t size = 0;  // bytes readable from data
    int width = 0;    // pixels
    int height = 0;   // pixels
    int rowStride = 0;  // bytes from one row's start to the next
    PixelFormat format = PixelFormat::Gray;

    // Gray rows without padding.
    static ImageView gray(const unsigned char* data, size_t size, Width w, Height h) {
        return colour(PixelFormat::Gray, data, size, w, h, RowStride{w.value});
    }
    static ImageView gray(const unsigned char* data, size_t size, Width w, Height h, RowStride s) {
        return colour(PixelFormat::Gray, data, size, w, h, s);
    }
    static ImageView gray(const std::vector<unsigned char>& frame, Width w, Height h) {
        return gray(frame.data(), frame.size(), w, h);
    }
    // Colour (or gray) rows; without a stride, rows without padding.
    static ImageView colour(PixelFormat f, const unsigned char* data, size_t size, Width w, Height h) {
        // a width too large for the row's bytes gives a stride the view refuses
        const long long row = static_cast<long long>(w.value) * bytesPerPixel(f);
        return colour(f, data, size, w, h, RowStride{row > 0 && row <= 0x7fffffff ? static_cast<int>(row) : -1});
    }
    static ImageView colour(PixelFormat f, const unsigned char* data, size_t size, Width w, Height h,
                            RowStride s) {
        ImageView v;
        v.data = data;
        v.size = size;
        v.width = w.value;
        v.height = h.value;
        v.rowStride = s.value;
        v.format = f;
        return v;
    }

    // Whether every row lies inside the `size` bytes: width and height
    // above 0, stride >= width * bytes per pixel,
    // (height - 1) * stride + width * bytes per pixel <= size.
    bool valid() const {
        const long long row = static_cast<long long>(width) * bytesPerPixel(format);
        if (!data || width <= 0 || height <= 0 || rowStride < row) return false;
        const unsigned long long need =
            static_cast<unsigned long long>(height - 1) * static_cast<unsigned long long>(rowStride) +
            static_cast<unsigned long long>(row);
        return need <= size;
    }
};

}  // namespace ZELBarcodeReader
