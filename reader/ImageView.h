// SPDX-License-Identifier: Apache-2.0
// A gray frame the caller owns: one byte per pixel, rows from the top, each
// row starting `rowStride` bytes after the previous one (stride >= width, as
// camera planes deliver them). The view is borrowed for one call.
#pragma once

#include <cstddef>

namespace ZELBarcodeReader {

struct ImageView {
    const unsigned char* data = nullptr;
    size_t size = 0;  // bytes readable from data
    int width = 0;
    int height = 0;
    int rowStride = 0;

    // Whether every row lies inside the `size` bytes: width and height
    // above 0, stride >= width, (height - 1) * stride + width <= size.
    bool valid() const {
        if (!data || width <= 0 || height <= 0 || rowStride < width) return false;
        const unsigned long long need =
            static_cast<unsigned long long>(height - 1) * static_cast<unsigned long long>(rowStride) +
            static_cast<unsigned long long>(width);
        return need <= size;
    }
};

}  // namespace ZELBarcodeReader
