// Scan-line flood fills over the four-level image.
//
// A fill works run by run from the seed queues (never by recursion): a run
// is a stretch of one row of the fill's class, it is marked in one go, and
// every stretch of that class directly above and below it is queued once, at
// its leftmost pixel under the run. Connectivity is four-way.
#include "core/barcode/BarCodeReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/barcode/FillMarks.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {


// A cell's class is its top bit, so sixteen cells are classed at once.
struct DarkClass {
    static bool of(unsigned int v) { return v < 128; }
    static unsigned int bits(unsigned int topBits) { return ~topBits & 0xFFFFu; }
};
struct LightClass {
    static bool of(unsigned int v) { return v >= 128; }
    static unsigned int bits(unsigned int topBits) { return topBits; }
};

#ifdef __SSE2__
// Bit i set where cells[i] is of class C, for 16 cells.
template <class C>
unsigned int classMask16(const unsigned char* cells) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    return C::bits(static_cast<unsigned int>(_mm_movemask_epi8(v)));
}
#endif

// The first x in [x, end) whose cell is not of class C, else end.
template <class C>
int classRunEnd(const unsigned char* cells, int x, int end) {
#ifdef __SSE2__
    for (; x + 16 <= end; x += 16) {
        const unsigned int other = ~classMask16<C>(cells + x) & 0xFFFFu;
        if (other) return x + __builtin_ctz(other);
    }
#endif
    while (x < end && C::of(cells[x])) ++x;
    return x;
}

// Calls seed(i) for every i in (a, b) that starts a stretch of class C in
// `cells` (cells[i] of the class, cells[i - 1] not), in increasing order.
template <class C, class Seed>
void forEachStretchStart(const unsigned char* cells, int a, int b, Seed seed) {
    int i = a + 1;
#ifdef __SSE2__
    for (; i + 16 <= b; i += 16) {
        unsigned int starts = classMask16<C>(cells + i) & ~classMask16<C>(cells + i - 1) & 0xFFFFu;
        for (; starts; starts &= starts - 1) seed(i + __builtin_ctz(starts));
    }
#endif
    for (; i < b; ++i)
        if (C::of(cells[i]) && !C::of(cells[i - 1])) seed(i);
}

// Quadrant of (x, y) around (cx, cy): 0 top right, 1 bottom right,
// 2 bottom left, 3 top left (y grows downwards; the centre's own row and
// column belong to the upper and the left quadrants).
int quadrant(int x, int y, int cx, int cy) {
    if (x > cx) return y <= cy ? 0 : 1;
    return y > cy ? 2 : 3;
}

// Diagonal quadrant of the offset (dx, dy) from the centre: 0 top, 1 right,
// 2 bottom, 3 left; the diagonals themselves go to the top and the bottom.
int diagonalQuadrant(int64_t dx, int64_t dy) {
    const int64_t ax = dx < 0 ? -dx : dx;
    if (dy <= 0 && -dy >= ax) return 0;
    if (dy > 0 && dy >= ax) return 2;
    return dx > 0 ? 1 : 3;
}

void trackExtreme(BarCodeReader& r, int x, int y) {
    const int k = quadrant(x, y, r.fillCentreX, r.fillCentreY);
    const int64_t dx = static_cast<int64_t>(r.fillCentreX) - x;
    const int64_t dy = static_cast<int64_t>(r.fillCentreY) - y;
    const int64_t d = std::min<int64_t>(dx * dx + dy * dy, INT_MAX);
    if (d > r.extremeDist2[k]) {  // strictly: the first pixel found keeps a tie
        r.extremeDist2[k] = static_cast<int>(d);
        r.extremePoints[k].set(x, y);
    }
    if (!r.trackDiagonals) return;
    const int j = diagonalQuadrant(-dx, -dy);
    if (d > r.diagonalDist2[j]) {
        r.diagonalDist2[j] = static_cast<int>(d);
        r.diagonalPoints[j].set(x, y);
    }
}

// trackExtreme for the pixels [a, b) of row y, taken from left to right,
// in a few steps: along a row the squared distance to the centre is convex,
// so within a stretch of one quadrant it peaks at an end of the stretch, the
// left end keeping a tie. False, with nothing changed, where a distance
// would reach the clamp (the convexity then no longer holds).
bool trackRunExtremes(BarCodeReader& r, int a, int b, int y) {
    const int64_t cx = r.fillCentreX, cy = r.fillCentreY;
    const int64_t dy = y - cy;
    const auto dist2 = [&](int64_t x) { return (cx - x) * (cx - x) + dy * dy; };
    if (dist2(a) >= INT_MAX || dist2(b - 1) >= INT_MAX) return false;
    // the stretch [s, e) of one quadrant k of the table
    const auto stretch = [&](int64_t s, int64_t e, int k, int* best, Math::PointI* points) {
        s = std::max<int64_t>(s, a);
        e = std::min<int64_t>(e, b);
        if (s >= e) return;
        const int64_t ds = dist2(s), de = dist2(e - 1);
        const int64_t x = ds >= de ? s : e - 1, d = std::max(ds, de);
        if (d > best[k]) {
            best[k] = static_cast<int>(d);
            points[k].set(static_cast<int>(x), y);
        }
    };
    // axis quadrants: the centre's column belongs to the left ones
    stretch(a, cx + 1, y > cy ? 2 : 3, r.extremeDist2, r.extremePoints);
    stretch(cx + 1, b, y <= cy ? 0 : 1, r.extremeDist2, r.extremePoints);
    if (r.trackDiagonals) {
        // diagonal quadrants: left, the middle |x - cx| <= |dy| (top or bottom), right
        const int64_t reach = dy < 0 ? -dy : dy;
        stretch(a, cx - reach, 3, r.diagonalDist2, r.diagonalPoints);
        stretch(cx - reach, cx + reach + 1, dy <= 0 ? 0 : 2, r.diagonalDist2, r.diagonalPoints);
        stretch(cx + reach + 1, b, 1, r.diagonalDist2, r.diagonalPoints);
    }
    return true;
}

// Calls up(i) and down(i) for every i in (a, b) that starts a stretch of
// class C in the row above and in the row below (either may be null), in
// increasing order of i, the row above first at one i.
template <class C, class Up, class Down>
void forEachStretchStartOfBoth(const unsigned char* above, const unsigned char* below, int a, int b, Up up,
                               Down down) {
    const auto starts = [](const unsigned char* cells, int i) {
        return cells && C::of(cells[i]) && !C::of(cells[i - 1]);
    };
    int i = a + 1;
#ifdef __SSE2__
    for (; i + 16 <= b; i += 16) {
        const unsigned int ma = above ? classMask16<C>(above + i) & ~classMask16<C>(above + i - 1) & 0xFFFFu : 0u;
        const unsigned int mb = below ? classMask16<C>(below + i) & ~classMask16<C>(below + i - 1) & 0xFFFFu : 0u;
        for (unsigned int both = ma | mb; both; both &= both - 1) {
            const int p = __builtin_ctz(both);
            if (ma >> p & 1u) up(i + p);
            if (mb >> p & 1u) down(i + p);
        }
    }
#endif
    for (; i < b; ++i) {
        if (starts(above, i)) up(i);
        if (starts(below, i)) down(i);
    }
}

// One row of the four-level image for the fills: raw cells for the row's
// pixels, the outside value (light, never a mark) beyond them or for a row
// off the image.
class FillRow {
public:
    FillRow(Image::GrayBuf& mono, int y) : width(mono.getWidth()) {
        if (y >= 0 && y < mono.getHeight())
            cells = mono.channel->runPointer(static_cast<long long>(y) * mono.channel->getStride(), width);
    }
    unsigned int at(int x) const {
        return cells && x >= 0 && x < width ? cells[x] : Image::GrayBuf::outside;
    }
    // x on the image, row on the image
    unsigned int inside(int x) const { return cells[x]; }
    const unsigned char* raw() const { return cells; }
    void mark(int x, unsigned int m) { cells[x] = static_cast<unsigned char>(m); }
    // cells [a, b) on the image become m
    void fill(int a, int b, unsigned int m) { std::memset(cells + a, static_cast<int>(m), static_cast<size_t>(b - a)); }
    bool valid() const { return cells != nullptr; }

private:
    unsigned char* cells = nullptr;
    int width;
};

// One run step of a fill of class C with mark M; Track adds the extreme
// tracking and the pixel budget.
template <class C, unsigned int M, bool Track>
void fillRun(BarCodeReader& r, int x, int y) {
    Image::GrayBuf& mono = *r.mono;
    const int w = mono.getWidth(), h = mono.getHeight();
    // Runs stay on the image even when the window or the start reaches past
    // it: pixels outside cannot be marked and must not be counted. Outside
    // pixels are all light, so starting at the image edge instead of far
    // beyond it changes nothing else.
    if (y < 0 || y >= h) return;
    x = std::min(std::max(x, -1), w);
    FillRow row(mono, y);
    const FillRow above(mono, y - 1), below(mono, y + 1);
    if (row.at(x) == M) return;
    const int left = std::max(r.roiLeft, -1);
    const int right = std::min(r.roiRight, w);

    while (x > left && C::of(row.at(x))) --x;
    ++x;

    bool aboveOpen = true, belowOpen = true;
    if (C::of(above.at(x))) {
        r.floodFillFastAddSeed(x, y - 1);
        aboveOpen = false;
    }
    if (C::of(below.at(x))) {
        r.floodFillFastAddSeed(x, y + 1);
        belowOpen = false;
    }
    // from here on 0 <= x < right <= w: every read lies on the image's columns
    if (!Track) {
        // Without tracking only the set of pixels reached counts, so the run
        // is marked in one go and the rows beside it are seeded once per
        // stretch of the class.
        const int a = x;
        const int b = classRunEnd<C>(row.raw(), x, right);
        if (b == a) return;
        row.fill(a, b, M);
        const int64_t n = b - a;
        r.fillSumX += (static_cast<int64_t>(a) + b - 1) * n / 2;
        r.fillSumY += static_cast<int64_t>(y) * n;
        r.fillCount += static_cast<int>(n);
        const auto seedStretches = [&](const FillRow& side, int sy) {
            if (!side.valid()) return;  // outside the image: no seed would be kept
            forEachStretchStart<C>(side.raw(), a, b, [&](int i) { r.floodFillFastAddSeed(i, sy); });
        };
        seedStretches(above, y - 1);
        seedStretches(below, y + 1);
        return;
    }
    {
        // The whole run in one go where the pixel budget cannot run out in it;
        // seeds are queued in the order the pixel by pixel scan below gives.
        const int a = x;
        const int b = classRunEnd<C>(row.raw(), x, right);
        const int64_t n = b - a;
        if (n > 0 && r.fillCount + n < r.fillLimit && trackRunExtremes(r, a, b, y)) {
            row.fill(a, b, M);
            r.fillSumX += (static_cast<int64_t>(a) + b - 1) * n / 2;
            r.fillSumY += static_cast<int64_t>(y) * n;
            r.fillCount += static_cast<int>(n);
            // a row off the image gives no seed the window would keep
            forEachStretchStartOfBoth<C>(
                above.valid() ? above.raw() : nullptr, below.valid() ? below.raw() : nullptr, a, b,
                [&](int i) { r.floodFillFastAddSeed(i, y - 1); }, [&](int i) { r.floodFillFastAddSeed(i, y + 1); });
            return;
        }
    }
    const auto scanRun = [&](auto aboveAt, auto belowAt) {
        for (; x < right && C::of(row.inside(x)); ++x) {
            row.mark(x, M);
            r.fillSumX += x;
            r.fillSumY += y;
            ++r.fillCount;
            if (Track) {
                trackExtreme(r, x, y);
                if (r.fillCount >= r.fillLimit) return;
            }
            if (!C::of(aboveAt(x))) {
                aboveOpen = true;
            } else if (aboveOpen) {
                r.floodFillFastAddSeed(x, y - 1);
                aboveOpen = false;
            }
            if (!C::of(belowAt(x))) {
                belowOpen = true;
            } else if (belowOpen) {
                r.floodFillFastAddSeed(x, y + 1);
                belowOpen = false;
            }
        }
    };
    const auto outsideRow = [](int) { return Image::GrayBuf::outside; };
    const auto aboveInside = [&](int i) { return above.inside(i); };
    const auto belowInside = [&](int i) { return below.inside(i); };
    if (above.valid() && below.valid()) scanRun(aboveInside, belowInside);
    else if (above.valid()) scanRun(aboveInside, outsideRow);
    else if (below.valid()) scanRun(outsideRow, belowInside);
    else scanRun(outsideRow, outsideRow);
}

}  // namespace

void BarCodeReader::floodFillFastAddSeed(int x, int y) {
    if (roiTop < y && y < roiBottom && roiLeft < x && x < roiRight) {
        seedX.push(x);
        seedY.push(y);
    }
}

void BarCodeReader::floodFillFastDark_inter(int x, int y) {
    if (mono) fillRun<DarkClass, markDark, false>(*this, x, y);
}

void BarCodeReader::floodFillFastLight_inter(int x, int y) {
    if (mono) fillRun<LightClass, markLight, false>(*this, x, y);
}

void BarCodeReader::floodFillFastLightMM_inter(int x, int y) {
    if (mono) fillRun<LightClass, markExtreme, true>(*this, x, y);
}

void BarCodeReader::floodFillFastDark(int x, int y) {
    floodFillFastDark_inter(x, y);
    while (!seedX.empty()) {
        floodFillFastDark_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

void BarCodeReader::floodFillFastLight(int x, int y) {
    floodFillFastLight_inter(x, y);
    while (!seedX.empty()) {
        floodFillFastLight_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

void BarCodeReader::floodFillFastLightMM(int x, int y) {
    for (int k = 0; k < 4; ++k) {
        extremeDist2[k] = 0;
        extremePoints[k].set(0, 0);
        diagonalDist2[k] = 0;
        diagonalPoints[k].set(0, 0);
    }
    floodFillFastLightMM_inter(x, y);
    while (!seedX.empty() && fillCount < fillLimit) {
        floodFillFastLightMM_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

}  // namespace Barcode
}  // namespace AztecCore
