// SPDX-License-Identifier: Apache-2.0
#include "core/locate/LevelImage.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace AztecCore {
namespace Barcode {
namespace {

using Word = LevelImage::Word;

// Bits i set where in[i] >= low, >= middle and >= high, for the n <= 64
// bytes from in; a threshold above 255 is never reached.
struct AtLeast {
    Word low = 0, middle = 0, high = 0;
};
AtLeast atLeast(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high) {
    AtLeast r;
    int i = 0;
#ifdef __SSE2__
    // v >= t as max(v, t) == v, sixteen bytes at a time
    const auto byteOf = [](unsigned int t) { return _mm_set1_epi8(static_cast<char>(t > 255 ? 255 : t)); };
    const __m128i tl = byteOf(low), tm = byteOf(middle), th = byteOf(high);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const auto ge = [&](__m128i t) {
            return static_cast<Word>(static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v))))
                   << i;
        };
        r.low |= ge(tl);
        r.middle |= ge(tm);
        r.high |= ge(th);
    }
#endif
    for (; i < n; ++i) {
        r.low |= static_cast<Word>(in[i] >= low) << i;
        r.middle |= static_cast<Word>(in[i] >= middle) << i;
        r.high |= static_cast<Word>(in[i] >= high) << i;
    }
    if (low > 255) r.low = 0;
    if (middle > 255) r.middle = 0;
    if (high > 255) r.high = 0;
    return r;
}

}  // namespace

void LevelImage::setSize(int w, int h) {
    if (w == width && h == height) return;
    if (w < 0 || h < 0 || static_cast<long long>(w) * h > INT_MAX)
        throw std::invalid_argument("LevelImage: no image of " + std::to_string(w) + " x " + std::to_string(h));
    width = w;
    height = h;
    rowWords = (w + wordBits - 1) / wordBits;
    // assign keeps the capacity: no allocation when it suffices; the spare
    // word for bitsAt on the last row
    words.assign(static_cast<size_t>(rowWords) * 3 * static_cast<size_t>(h) + 1, 0);
}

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
        const int shift = a - w * wordBits;
        const AtLeast ge = atLeast(in + (a - x0), b - a, low, middle, high);
        const Word mask = LevelImage::lowBits(b - a) << shift;
        const Word isLight = (ge.high | ge.middle) << shift, isLow = (ge.high | (ge.low & ~ge.middle)) << shift;
        lightRow[w] = (lightRow[w] & ~mask) | isLight;
        markedRow[w] &= ~mask;
        lowRow[w] = (lowRow[w] & ~mask) | isLow;
    }
}

}  // namespace Barcode
}  // namespace AztecCore
