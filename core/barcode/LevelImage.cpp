/*
 * Stores and reads pixel codes as three bit planes per row, so up to 64 pixels change or compare
 * in one step. Single pixels, runs and bit sets all funnel through putBits into writeMasked, while
 * levelRow turns grey bytes into threshold masks and writes whole planes. setSize must come first,
 * since the row writers do no bounds checks.
 */
#include "core/barcode/LevelImage.h"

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
constexpr int wordBits = LevelImage::wordBits;

// Bit i set where in[i] >= t, for the n <= 64 bytes from in.
Word atLeast(const unsigned char* in, int n, unsigned int t) {
    if (t == 0) return LevelImage::lowBits(n);
    // Without this exit the cast to a byte would wrap: 256 would become 0 and match every pixel.
    if (t > 255) return 0;
    Word bits = 0;
    int i = 0;
#ifdef __SSE2__
    // v >= t as max(v, t) == v, sixteen bytes at a time
    const __m128i tv = _mm_set1_epi8(static_cast<char>(t));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        bits |= static_cast<Word>(static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, tv), v))))
                << i;
    }
#endif
    for (; i < n; ++i) bits |= static_cast<Word>(in[i] >= t) << i;
    return bits;
}

}  // namespace

void LevelImage::setSize(int w, int h) {
    if (w == width && h == height) return;
    // Checked in 64 bits and before any member changes, so a throw leaves the image as it was.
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
    // With the size zeroed, setSize to the previous size no longer returns early and hands out
    // zeroed pixels.
    width = height = rowWords = 0;
    words.clear();
}

void LevelImage::clear(unsigned int v) {
    for (int y = 0; y < height; ++y) putRun(y, 0, width, codeOf(v));
}

void LevelImage::writeMasked(Word* row, int x, Word mask, bool one) {
    const int i = x / wordBits, s = x % wordBits;
    const Word lo = mask << s;
    row[i] = one ? row[i] | lo : row[i] & ~lo;
    // A shift by 64 is undefined, so the aligned case ends here. Otherwise the mask may spill: x =
    // 70 with 64 bits fills bits 6 to 63 of word 1 and bits 0 to 5 of word 2.
    if (s == 0) return;
    const Word hi = mask >> (wordBits - s);
    if (hi) row[i + 1] = one ? row[i + 1] | hi : row[i + 1] & ~hi;
}

void LevelImage::writeValues(Word* row, int x, Word mask, Word values) {
    const int i = x / wordBits, s = x % wordBits;
    // Stray bits outside the mask would otherwise be ORed into neighbouring pixels.
    values &= mask;
    row[i] = (row[i] & ~(mask << s)) | values << s;
    if (s == 0) return;
    const Word hi = mask >> (wordBits - s);
    if (hi) row[i + 1] = (row[i + 1] & ~hi) | values >> (wordBits - s);
}

void LevelImage::putCode(int x, int y, unsigned int code) { putBits(y, x, 1, code); }

void LevelImage::putBits(int y, int x, Word bits, unsigned int code) {
    // Plane p takes code bit 2 - p: code 5 sets planes 0 and 2 and clears plane 1.
    for (int p = 0; p < 3; ++p) writeMasked(planeRowW(y, p), x, bits, (code >> (2 - p) & 1u) != 0);
}

void LevelImage::putRun(int y, int a, int b, unsigned int code) {
    // lowBits trims the last step: [10, 80) writes 64 pixels at 10, then 6 at 74.
    for (int x = a; x < b; x += wordBits) putBits(y, x, LevelImage::lowBits(b - x), code);
}

void LevelImage::levelRow(int y, int x0, int count, const unsigned char* in, unsigned int low,
                          unsigned int middle, unsigned int high) {
    Word* lightRow = planeRowW(y, 0);
    Word* markedRow = planeRowW(y, 1);
    Word* lowRow = planeRowW(y, 2);
    for (int i = 0; i < count; i += wordBits) {
        const int n = count - i < wordBits ? count - i : wordBits;
        const Word all = LevelImage::lowBits(n);
        const Word geL = atLeast(in + i, n, low), geM = atLeast(in + i, n, middle), geH = atLeast(in + i, n, high);
        // With thresholds 50, 100 and 200, byte 70 gives code 1 (85), 120 gives 4 (170) and 220
        // gives 5 (255).
        const Word isLight = geH | geM, isLow = geH | (geL & ~geM);
        const int x = x0 + i;
        writeValues(lightRow, x, all, isLight);
        writeMasked(markedRow, x, all, false);
        writeValues(lowRow, x, all, isLow);
    }
}

Word LevelImage::codeBitsAt(int y, int x, unsigned int code) const {
    Word bits = ~Word{0};
    for (int p = 0; p < 3; ++p) {
        const Word b = bitsAt(planeRow(y, p), x);
        bits &= (code >> (2 - p) & 1u) ? b : ~b;
    }
    // bitsAt may bring in padding or the next row's bits, which could pass for matches.
    return bits & LevelImage::lowBits(width - x);
}

}  // namespace Barcode
}  // namespace AztecCore
