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

class Region {
public:
    Region(int width, int height)
        : words((width + wordBits - 1) / wordBits),
          rows(height),
          mask(static_cast<size_t>(words) * rows),
          reached(static_cast<size_t>(words) * rows),
          seeds(static_cast<size_t>(words)),
          dirtyLow(static_cast<size_t>(rows), INT_MAX),
          dirtyHigh(static_cast<size_t>(rows), -1) {}

    Word* maskRow(int r) { return &mask[static_cast<size_t>(r) * words]; }
    const Word* reachedRow(int r) const { return &reached[static_cast<size_t>(r) * words]; }
    int wordCount() const { return words; }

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
        if (dirtyHigh[k] < 0) queue.push_back(r);
        dirtyLow[k] = std::min(dirtyLow[k], changedLow);
        dirtyHigh[k] = std::max(dirtyHigh[k], changedHigh);
    }

    int words;
    int rows;
    std::vector<Word> mask;
    std::vector<Word> reached;
    std::vector<Word> seeds;  // all 0 between uses
    std::vector<int> dirtyLow, dirtyHigh;
    std::vector<int> queue;  // rows with changes not yet handed on
};

// f(b, len) for every run of set bits [b, b + len) of w, from bit 0 up.
template <class F>
void forEachRun(Word w, F f) {
    while (w) {
        const int b = __builtin_ctzll(w);
        const Word from = ~(w >> b);  // 0 at the run's bits, 1 above it
        const int len = from == 0 ? wordBits : __builtin_ctzll(from);
        f(b, len);
        if (b + len == wordBits) return;
        w &= ~(((Word{1} << len) - 1) << b);
    }
}

int bitCount(Word w) {
    w = w - ((w >> 1) & 0x5555555555555555ull);
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

}  // namespace

RegionSums fillRegion(Image::GrayBuf& mono, int left, int top, int right, int bottom, int x, int y,
                      unsigned char mark) {
    const int width = right - left, height = bottom - top;
    Image::Channel32& plane = *mono.channel;
    const long long stride = plane.getStride();
    const bool light = plane.get(x, y) >= 128;
    Region region(width, height);
    for (int r = 0; r < height; ++r) {
        Word* m = region.maskRow(r);
        lightBits(plane.runPointer((top + r) * stride + left, width), width, m);
        if (!light) {
            for (int i = 0; i < region.wordCount(); ++i) m[i] = ~m[i];
            const int tail = width % wordBits;
            if (tail) m[region.wordCount() - 1] &= (Word{1} << tail) - 1;
        }
    }
    region.grow(y - top, x - left);
    RegionSums sums;
    for (int r = 0; r < height; ++r) {
        const Word* t = region.reachedRow(r);
        unsigned char* cells = plane.runPointer((top + r) * stride + left, width);
        int rowCount = 0;
        for (int i = 0; i < region.wordCount(); ++i) {
            if (!t[i]) continue;
            const int n = bitCount(t[i]);
            rowCount += n;
            int positions = 0;
            unsigned char* at = cells + i * wordBits;
            forEachRun(t[i], [&](int b, int len) {
                positions += (2 * b + len - 1) * len / 2;
                std::memset(at + b, mark, static_cast<size_t>(len));
            });
            sums.sumX += static_cast<int64_t>(left + i * wordBits) * n + positions;
        }
        sums.count += rowCount;
        sums.sumY += static_cast<int64_t>(top + r) * rowCount;
    }
    return sums;
}

}  // namespace Barcode
}  // namespace AztecCore
