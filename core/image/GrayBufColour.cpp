// SPDX-License-Identifier: Apache-2.0
// The GrayBuf operations that serve colour images: luma conversion and
// contrast stretch.
#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "core/image/GrayBuf.h"
#include "core/image/LumaRow.h"
#include "core/image/RGBBuf.h"

namespace AztecCore {
namespace Image {

// ITU-R BT.709 luma in integer arithmetic, truncating (LumaRow).
void GrayBuf::fromBuf(const RGBBuf* rgb) {
    if (rgb == nullptr) throw std::invalid_argument("GrayBuf::fromBuf: null image");
    const int w = rgb->getWidth();
    const int h = rgb->getHeight();
    if (w != width || h != height) setSize(w, h);
    if (!isValid()) return;
    const int stride = channel->getStride();
    for (int y = 0; y < height; ++y) {
        const unsigned char* const r = rgb->red->rowCells(y);
        const unsigned char* const g = rgb->green->rowCells(y);
        const unsigned char* const b = rgb->blue->rowCells(y);
        unsigned char* const out = channel->runPointer(static_cast<long long>(y) * stride, width);
        lumaRow(r, g, b, out, width);
    }
}

void GrayBuf::normalize() {
    if (!isValid()) return;
    // one checked run per row, then raw bytes: photographs have tens of
    // millions of pixels
    const auto row = [this](int y) {
        return channel->runPointer(static_cast<long long>(y) * channel->getStride(), width);
    };
    unsigned int lo = channel->get(0, 0);
    unsigned int hi = lo;
    for (int y = 0; y < height; ++y) {
        const unsigned char* r = row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned int v = r[x];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    const unsigned int range = hi - lo == 0 ? 1 : hi - lo;
    unsigned char stretched[256];
    for (unsigned int v = 0; v < 256; ++v) stretched[v] = static_cast<unsigned char>((v - lo) * 255u / range);
    for (int y = 0; y < height; ++y) {
        unsigned char* r = row(y);
        for (int x = 0; x < width; ++x) r[x] = stretched[r[x]];
    }
}

}  // namespace Image
}  // namespace AztecCore
