// SPDX-License-Identifier: Apache-2.0
// Rows of the box as bit planes: `mask` holds the cells of the class,
// `reached` the region found so far, always whole runs of the mask. A row
// that gains cells is queued with the span of words that changed; taking it
// from the queue seeds the rows above and below with its cells over that
// span, and every seeded run of a row is completed in two sweeps over its
// words: towards higher bits by an addition (the carry runs to the run's
// end), towards lower bits by a doubling fill.
#include "core/locate/RegionFill.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>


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

// The box of the plane whose pixel (0, 0) is the plane's (left, top), its
// rows' masks made when the region first reaches them.
class Region {
public:
    Region(const LevelImage& image, int left, int top, int width, int height, bool light)
        : image(image),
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
        const Word* row = image.planeRow(top + r, 0);
        for (int i = 0; i < words; ++i) m[i] = LevelImage::bitsAt(row, left + i * wordBits);
        if (!light)
            for (int i = 0; i < words; ++i) m[i] = ~m[i];
        const int tail = width % wordBits;
        if (tail) m[words - 1] &= (Word{1} << tail) - 1;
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

    const LevelImage& image;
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

// Set bits of w, by halves, nibbles and bytes (no popcount instruction is
// assumed on the targets).
int bitCount(Word w) {
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

// Sum of the positions of the set bits of w: bit k of each position, weighed.
int positionSum(Word w) {
    constexpr Word bitOfPosition[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                       0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
    int sum = 0;
    for (int k = 0; k < 6; ++k) sum += bitCount(w & bitOfPosition[k]) << k;
    return sum;
}

}  // namespace

RegionSums fillRegion(LevelImage& mono, int left, int top, int right, int bottom, int x, int y,
                      unsigned char mark) {
    const int width = right - left, height = bottom - top;
    const unsigned int code = LevelImage::codeOf(mark);
    const bool light = !mono.dark(x, y);
    Region region(mono, left, top, width, height, light);
    region.grow(y - top, x - left);
    RegionSums sums;
    for (int r = 0; r < height; ++r) {
        if (region.firstWord(r) > region.lastWord(r)) continue;
        const Word* t = region.reachedRow(r);
        const LevelImage::RowMarker marker(mono, top + r, code);
        int rowCount = 0;
        for (int i = region.firstWord(r); i <= region.lastWord(r); ++i) {
            if (!t[i]) continue;
            const int x0 = left + i * wordBits;
            marker.put(x0, t[i]);
            const int n = bitCount(t[i]);
            rowCount += n;
            sums.sumX += static_cast<int64_t>(x0) * n + positionSum(t[i]);
        }
        sums.count += rowCount;
        sums.sumY += static_cast<int64_t>(top + r) * rowCount;
    }
    return sums;
}

}  // namespace Barcode
}  // namespace AztecCore
