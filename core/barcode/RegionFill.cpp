// Rows of the box as bit planes: `mask` holds the cells of the class,
// `reached` the region found so far, always whole runs of the mask. A row
// that gains cells is queued with the span of words that changed; taking it
// from the queue seeds the rows above and below with its cells over that
// span, and every seeded run of a row is completed in two sweeps over its
// words: towards higher bits by an addition (the carry runs to the run's
// end), towards lower bits by a doubling fill.
#include "core/barcode/RegionFill.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace AztecCore {
namespace Barcode {
namespace {

using Word = uint64_t;
constexpr int wordBits = 64;
constexpr Word topBit = Word{1} << (wordBits - 1);

// Seeds s (within the mask m) grown to the ends of their runs towards bit 63.
Word fillUp(Word m, Word s) { return (((m + s) ^ m) & m) | s; }

// Seeds g (within the mask p) grown to the starts of their runs towards bit 0.
Word fillDown(Word g, Word p) {
    g |= p & (g >> 1);
    p &= p >> 1;
    g |= p & (g >> 2);
    p &= p >> 2;
    g |= p & (g >> 4);
    p &= p >> 4;
    g |= p & (g >> 8);
    p &= p >> 8;
    g |= p & (g >> 16);
    p &= p >> 16;
    g |= p & (g >> 32);
    return g;
}

// Bit i of word w: cell 64 w + i of the row is light (its top bit).
void lightBits(const unsigned char* cells, int n, Word* out) {
    for (int base = 0, w = 0; base < n; base += wordBits, ++w) {
        const int len = std::min(wordBits, n - base);
        Word bits = 0;
        int i = 0;
#ifdef __SSE2__
        for (; i + 16 <= len; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + base + i));
            bits |= static_cast<Word>(static_cast<unsigned int>(_mm_movemask_epi8(v))) << i;
        }
#endif
        for (; i < len; ++i) bits |= static_cast<Word>(cells[base + i] >> 7) << i;
        out[w] = bits;
    }
}

// The box of the plane whose pixel (0, 0) is the plane's (left, top), its
// rows' masks made when the region first reaches them.
class Region {
public:
    Region(const Image::Channel32& plane, int left, int top, int width, int height, bool light)
        : plane(plane),
          left(left),
          top(top),
          width(width),
          light(light),
          words((width + wordBits - 1) / wordBits),
          rows(height),
          mask(static_cast<size_t>(words) * rows),
          reached(static_cast<size_t>(words) * rows),
          seeds(static_cast<size_t>(words)),
          built(static_cast<size_t>(rows), 0),
          dirtyLow(static_cast<size_t>(rows), INT_MAX),
          dirtyHigh(static_cast<size_t>(rows), -1),
          reachedLow(static_cast<size_t>(rows), INT_MAX),
          reachedHigh(static_cast<size_t>(rows), -1) {}

    const Word* reachedRow(int r) const { return &reached[static_cast<size_t>(r) * words]; }
    // the words of row r that hold cells of the region (none: low > high)
    int firstWord(int r) const { return reachedLow[static_cast<size_t>(r)]; }
    int lastWord(int r) const { return reachedHigh[static_cast<size_t>(r)]; }

    void grow(int row, int column) {
        seeds[static_cast<size_t>(column / wordBits)] = Word{1} << (column % wordBits);
        complete(row, column / wordBits, column / wordBits);
        while (!queue.empty()) {
            const int r = queue.back();
            queue.pop_back();
            const int lo = dirtyLow[static_cast<size_t>(r)], hi = dirtyHigh[static_cast<size_t>(r)];
            dirtyLow[static_cast<size_t>(r)] = INT_MAX;
            dirtyHigh[static_cast<size_t>(r)] = -1;
            if (r > 0) seedFrom(r, r - 1, lo, hi);
            if (r + 1 < rows) seedFrom(r, r + 1, lo, hi);
        }
    }

private:
    Word* maskRow(int r) {
        Word* m = &mask[static_cast<size_t>(r) * words];
        if (built[static_cast<size_t>(r)]) return m;
        built[static_cast<size_t>(r)] = 1;
        lightBits(plane.runPointer((top + r) * static_cast<long long>(plane.getStride()) + left, width), width, m);
        if (!light) {
            for (int i = 0; i < words; ++i) m[i] = ~m[i];
            const int tail = width % wordBits;
            if (tail) m[words - 1] &= (Word{1} << tail) - 1;
        }
        return m;
    }

    // The cells of row `from` over words [lo, hi] seed row `to`.
    void seedFrom(int from, int to, int lo, int hi) {
        const Word* f = reachedRow(from);
        const Word* m = maskRow(to);
        const Word* t = reachedRow(to);
        int first = INT_MAX, last = -1;
        for (int i = lo; i <= hi; ++i) {
            const Word s = f[i] & m[i] & ~t[i];
            seeds[static_cast<size_t>(i)] = s;
            if (s) {
                first = std::min(first, i);
                last = i;
            }
        }
        if (last >= 0) complete(to, first, last);
    }

    // The runs of row r holding the seeds (words [lo, hi]) join the region;
    // the seeds are used up.
    void complete(int r, int lo, int hi) {
        const Word* m = maskRow(r);
        Word* t = &reached[static_cast<size_t>(r) * words];
        int changedLow = INT_MAX, changedHigh = -1;
        const auto record = [&](int i, Word v) {
            if (v == t[i]) return;
            t[i] = v;
            changedLow = std::min(changedLow, i);
            changedHigh = std::max(changedHigh, i);
        };
        // towards higher bits, past hi while a run goes on into the next word
        int i = lo;
        Word carry = 0;
        for (; i < words; ++i) {
            Word s = carry;
            if (i <= hi) {
                s |= seeds[static_cast<size_t>(i)];
                seeds[static_cast<size_t>(i)] = 0;
            } else if (!s) {
                break;
            }
            const Word up = s ? fillUp(m[i], s) : 0;
            record(i, t[i] | up);
            carry = (up & topBit) && i + 1 < words ? m[i + 1] & 1 : 0;
        }
        // towards lower bits, from the highest word touched, past lo while a
        // run goes on into the word below
        Word borrow = 0;
        for (int j = i - 1; j >= 0; --j) {
            if (j < lo && !borrow) break;
            const Word down = fillDown(t[j] | borrow, m[j]);
            record(j, down);
            borrow = (down & 1) && j > 0 ? m[j - 1] & topBit : 0;
        }
        if (changedHigh < 0) return;
        const size_t k = static_cast<size_t>(r);
        reachedLow[k] = std::min(reachedLow[k], changedLow);
        reachedHigh[k] = std::max(reachedHigh[k], changedHigh);
        if (dirtyHigh[k] < 0) queue.push_back(r);
        dirtyLow[k] = std::min(dirtyLow[k], changedLow);
        dirtyHigh[k] = std::max(dirtyHigh[k], changedHigh);
    }

    const Image::Channel32& plane;
    int left, top, width;
    bool light;
    int words;
    int rows;
    std::vector<Word> mask;
    std::vector<Word> reached;
    std::vector<Word> seeds;  // all 0 between uses
    std::vector<char> built;  // whether the row's mask is made
    std::vector<int> dirtyLow, dirtyHigh;
    std::vector<int> reachedLow, reachedHigh;
    std::vector<int> queue;  // rows with changes not yet handed on
};

// The sums of one word of the region, whose bit i is cell `x + i`.
struct WordSums {
    int count = 0;
    int positions = 0;  // sum of the bit positions
};

#ifdef __SSE2__
// Cells of the set bits of the 16 bits `bits` from cells[0] on become
// `mark`; their count and position sum (from `first`) are added to `sums`.
void markSixteen(unsigned char* cells, unsigned int bits, unsigned char mark, int first, WordSums& sums) {
    const __m128i select = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    __m128i b = _mm_cvtsi32_si128(static_cast<int>(bits));
    b = _mm_unpacklo_epi8(b, b);
    b = _mm_unpacklo_epi16(b, b);
    b = _mm_unpacklo_epi32(b, b);  // low byte in lanes 0-7, high byte in lanes 8-15
    const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(b, select), select);
    __m128i* at = reinterpret_cast<__m128i*>(cells);
    const __m128i old = _mm_loadu_si128(at);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(set, _mm_set1_epi8(static_cast<char>(mark))),
                                      _mm_andnot_si128(set, old)));
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i ones = _mm_set1_epi8(1), zero = _mm_setzero_si128();
    const __m128i count = _mm_sad_epu8(_mm_and_si128(set, ones), zero);
    const __m128i positions = _mm_sad_epu8(_mm_and_si128(set, index), zero);
    const int n = _mm_cvtsi128_si32(count) + _mm_extract_epi16(count, 4);
    sums.count += n;
    sums.positions += _mm_cvtsi128_si32(positions) + _mm_extract_epi16(positions, 4) + first * n;
}
#endif

// The cells of the set bits of w from cells[0] on (the row holds n cells
// from there) become `mark`; returns their sums.
WordSums markWord(unsigned char* cells, Word w, int n, unsigned char mark) {
    WordSums sums;
    if (w == ~Word{0} && n >= wordBits) {
        std::memset(cells, mark, wordBits);
        sums.count = wordBits;
        sums.positions = wordBits * (wordBits - 1) / 2;
        return sums;
    }
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= std::min(n, wordBits); i += 16) {
        const unsigned int bits = static_cast<unsigned int>(w >> i) & 0xFFFFu;
        if (bits) markSixteen(cells + i, bits, mark, i, sums);
    }
#endif
    for (; i < wordBits; ++i)
        if (w >> i & 1) {
            cells[i] = mark;
            ++sums.count;
            sums.positions += i;
        }
    return sums;
}

}  // namespace

RegionSums fillRegion(Image::GrayBuf& mono, int left, int top, int right, int bottom, int x, int y,
                      unsigned char mark) {
    const int width = right - left, height = bottom - top;
    Image::Channel32& plane = *mono.channel;
    const long long stride = plane.getStride();
    const bool light = plane.get(x, y) >= 128;
    Region region(plane, left, top, width, height, light);
    region.grow(y - top, x - left);
    RegionSums sums;
    for (int r = 0; r < height; ++r) {
        if (region.firstWord(r) > region.lastWord(r)) continue;
        const Word* t = region.reachedRow(r);
        unsigned char* cells = plane.runPointer((top + r) * stride + left, width);
        int rowCount = 0;
        for (int i = region.firstWord(r); i <= region.lastWord(r); ++i) {
            if (!t[i]) continue;
            // the plane's cells of the word: the last word may end early
            const WordSums w = markWord(cells + i * wordBits, t[i], width - i * wordBits, mark);
            rowCount += w.count;
            sums.sumX += static_cast<int64_t>(left + i * wordBits) * w.count + w.positions;
        }
        sums.count += rowCount;
        sums.sumY += static_cast<int64_t>(top + r) * rowCount;
    }
    return sums;
}

}  // namespace Barcode
}  // namespace AztecCore
