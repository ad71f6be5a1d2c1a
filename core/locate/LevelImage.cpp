// SPDX-License-Identifier: Apache-2.0
#include "core/locate/LevelImage.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "core/locate/ByteThresholds.h"

namespace AztecCore {
namespace Barcode {

// Sizes and resets the three bit planes, and thresholds gray bytes into them a word at a time.
// levelRow checks no bounds, so setSize has to cover its pixels first.
void LevelImage::setSize(int w, int h) {
    if (w == width && h == height) return;
    // The product is widened before the test, and a throw leaves the old image untouched.
    if (w < 0 || h < 0 || static_cast<long long>(w) * h > INT_MAX)
        throw std::invalid_argument("LevelImage: no image of " + std::to_string(w) + " x " + std::to_string(h));
    width = w;
    height = h;
    rowWords = (w + wordBits - 1) / wordBits;
    // assign keeps the capacity: no allocation when it suffices; the spare
    // word for bitsAt on the last row
    words.assign(static_cast<size_t>(rowWords) * 3 * static_cast<size_t>(h) + 1, 0);
}

// With the size zeroed, even a setSize to the former non-empty size zeroes the pixels instead of
// returning early.
void LevelImage::recycle() {
    width = height = rowWords = 0;
    words.clear();
}

void LevelImage::clear(unsigned int v) {
    for (int y = 0; y < height; ++y) putRun(y, 0, width, codeOf(v));
}

void LevelImage::levelRow(int y, int x0, int count, const unsigned char* in, unsigned int low,
                          unsigned int middle, unsigned int high) {
    if (count <= 0) return;
    Word* lightRow = planeRowW(y, 0);
    Word* markedRow = planeRowW(y, 1);
    Word* lowRow = planeRowW(y, 2);
    // word by word of the row, each written once
    const int end = x0 + count;
    for (int w = x0 / wordBits; w * wordBits < end; ++w) {
        const int a = std::max(x0, w * wordBits), b = std::min(end, (w + 1) * wordBits);
        // x0 = 70 starts in word 1 at bit 6.
        const int shift = a - w * wordBits;
        const AtLeast ge = atLeast(in + (a - x0), b - a, low, middle, high);
        const Word mask = LevelImage::lowBits(b - a) << shift;
        // Light alone reads as 170, light with low as 255; high wins over the other two
        // thresholds.
        const Word isLight = (ge.high | ge.middle) << shift, isLow = (ge.high | (ge.low & ~ge.middle)) << shift;
        lightRow[w] = (lightRow[w] & ~mask) | isLight;
        // A mark left here would turn a fresh 170 into 140.
        markedRow[w] &= ~mask;
        lowRow[w] = (lowRow[w] & ~mask) | isLow;
    }
}

}  // namespace Barcode
}  // namespace AztecCore
