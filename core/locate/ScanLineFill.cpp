// SPDX-License-Identifier: Apache-2.0
// Scan-line flood fills over the four-level image, 64 pixels a word.
//
// A fill works run by run from the seed queues (never by recursion): a run
// is a stretch of one row of the fill's class, it is marked in one go, and
// every stretch of that class directly above and below it is queued once, at
// its leftmost pixel under the run. Connectivity is four-way.
#include "core/locate/ScanLineFill.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <vector>

#include "core/locate/FillMarks.h"
#include "core/locate/LevelImage.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Word = LevelImage::Word;
constexpr int wordBits = LevelImage::wordBits;

// The classes of the fills: Light (value 128 and above, and everything
// outside the image) or dark.
template <bool Light>
struct Class {
    static Word of(Word lightBits) { return Light ? lightBits : ~lightBits; }
};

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

void trackExtreme(FillExtremes& r, int x, int y) {
    const int k = quadrant(x, y, r.centre.x, r.centre.y);
    const int64_t dx = static_cast<int64_t>(r.centre.x) - x;
    const int64_t dy = static_cast<int64_t>(r.centre.y) - y;
    const int64_t d = std::min<int64_t>(dx * dx + dy * dy, INT_MAX);
    if (d > r.dist2[k]) {  // strictly: the first pixel found keeps a tie
        r.dist2[k] = static_cast<int>(d);
        r.points[k].set(x, y);
    }
    if (!r.diagonals) return;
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
bool trackRunExtremes(FillExtremes& r, int a, int b, int y) {
    const int64_t cx = r.centre.x, cy = r.centre.y;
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
    stretch(a, cx + 1, y > cy ? 2 : 3, r.dist2, r.points);
    stretch(cx + 1, b, y <= cy ? 0 : 1, r.dist2, r.points);
    if (r.diagonals) {
        // diagonal quadrants: left, the middle |x - cx| <= |dy| (top or bottom), right
        const int64_t reach = dy < 0 ? -dy : dy;
        stretch(a, cx - reach, 3, r.diagonalDist2, r.diagonalPoints);
        stretch(cx - reach, cx + reach + 1, dy <= 0 ? 0 : 2, r.diagonalDist2, r.diagonalPoints);
        stretch(cx + reach + 1, b, 1, r.diagonalDist2, r.diagonalPoints);
    }
    return true;
}

// One row of the four-level image for the fills: its pixels, the outside
// value (light, never a mark) beyond them or for a row off the image.
class FillRow {
public:
    FillRow(LevelImage& mono, int y) : image(mono), y(y), width(mono.getWidth()) {
        if (y >= 0 && y < mono.getHeight()) lightRow = mono.planeRow(y, 0);
    }
    // class of pixel x, which may lie off the row
    template <bool Light>
    bool of(int x) const {
        const bool light = !lightRow || x < 0 || x >= width || (lightRow[x / wordBits] >> (x % wordBits) & 1u);
        return light == Light;
    }
    // whether pixel x holds the value of `code` (never off the row)
    bool holds(int x, unsigned int code) const {
        return lightRow && x >= 0 && x < width && (image.codeBitsAt(y, x, code) & 1u);
    }
    // bit i: pixel x + i (x on the row) is of the class; bits past the row are not meaningful
    template <bool Light>
    Word classBits(int x) const {
        return Class<Light>::of(LevelImage::bitsAt(lightRow, x));
    }
    // The first x' in [x, end) (end <= width) whose pixel is not of the
    // class, else end; x itself when it is not below end.
    template <bool Light>
    int runEnd(int x, int end) const {
        if (x >= end) return x;
        for (; x < end; x += wordBits) {
            const Word other = ~classBits<Light>(x) & LevelImage::lowBits(end - x);
            if (other) return x + __builtin_ctzll(other);
        }
        return end;
    }
    // Bits of the pixels [i, i + n) (0 < i, n <= 64) that start a stretch of the class.
    template <bool Light>
    Word stretchStarts(int i, int n) const {
        return classBits<Light>(i) & ~classBits<Light>(i - 1) & LevelImage::lowBits(n);
    }
    void mark(int x, unsigned int code) { image.putBits(y, x, 1, code); }
    // pixels [a, b) on the row take the value of `code`
    void fill(int a, int b, unsigned int code) { image.putRun(y, a, b, code); }
    bool valid() const { return lightRow != nullptr; }

private:
    LevelImage& image;
    int y;
    int width;
    const Word* lightRow = nullptr;
};

// Calls seed(i) for every i in (a, b) that starts a stretch of the class in
// `row` (pixel i of the class, pixel i - 1 not), in increasing order.
template <bool Light, class Seed>
void forEachStretchStart(const FillRow& row, int a, int b, Seed seed) {
    for (int i = a + 1; i < b; i += wordBits)
        for (Word starts = row.stretchStarts<Light>(i, b - i); starts; starts &= starts - 1)
            seed(i + __builtin_ctzll(starts));
}

// Calls up(i) and down(i) for every i in (a, b) that starts a stretch of
// the class in the row above and in the row below (either may be off the
// image), in increasing order of i, the row above first at one i.
template <bool Light, class Up, class Down>
void forEachStretchStartOfBoth(const FillRow& above, const FillRow& below, int a, int b, Up up, Down down) {
    for (int i = a + 1; i < b; i += wordBits) {
        const Word ma = above.valid() ? above.stretchStarts<Light>(i, b - i) : 0;
        const Word mb = below.valid() ? below.stretchStarts<Light>(i, b - i) : 0;
        for (Word both = ma | mb; both; both &= both - 1) {
            const int p = __builtin_ctzll(both);
            if (ma >> p & 1u) up(i + p);
            if (mb >> p & 1u) down(i + p);
        }
    }
}

// What one fill works on: the stage's image, window, sums, seeds and,
// for the tracking fill, its extremes.
struct Fill {
    LevelImage& mono;
    const FillBox& box;
    RegionSums& sums;
    FillSeeds seeds;
    FillExtremes* extremes;
    void seed(int x, int y) { seeds.add(box, x, y); }
};

// One run step of a fill of the class Light with the mark M; Track adds the
// extreme tracking and the pixel budget.
template <bool Light, unsigned int M, bool Track>
void runStep(Fill& r, int x, int y) {
    constexpr unsigned int code = LevelImage::codeOf(M);
    LevelImage& mono = r.mono;
    const int w = mono.getWidth(), h = mono.getHeight();
    // Runs stay on the image even when the window or the start reaches past
    // it: pixels outside cannot be marked and must not be counted. Outside
    // pixels are all light, so starting at the image edge instead of far
    // beyond it changes nothing else.
    if (y < 0 || y >= h) return;
    x = std::min(std::max(x, -1), w);
    FillRow row(mono, y);
    const FillRow above(mono, y - 1), below(mono, y + 1);
    if (row.holds(x, code)) return;
    const int left = std::max(r.box.left, -1);
    const int right = std::min(r.box.right, w);

    while (x > left && row.of<Light>(x)) --x;
    ++x;

    bool aboveOpen = true, belowOpen = true;
    if (above.of<Light>(x)) {
        r.seed(x, y - 1);
        aboveOpen = false;
    }
    if (below.of<Light>(x)) {
        r.seed(x, y + 1);
        belowOpen = false;
    }
    // from here on 0 <= x < right <= w: every read lies on the image's columns
    if (!Track) {
        // Without tracking only the set of pixels reached counts, so the run
        // is marked in one go and the rows beside it are seeded once per
        // stretch of the class.
        const int a = x;
        const int b = row.runEnd<Light>(x, right);
        if (b == a) return;
        row.fill(a, b, code);
        const int64_t n = b - a;
        r.sums.sumX += (static_cast<int64_t>(a) + b - 1) * n / 2;
        r.sums.sumY += static_cast<int64_t>(y) * n;
        r.sums.count += static_cast<int>(n);
        const auto seedStretches = [&](const FillRow& side, int sy) {
            if (!side.valid()) return;  // outside the image: no seed would be kept
            forEachStretchStart<Light>(side, a, b, [&](int i) { r.seed(i, sy); });
        };
        seedStretches(above, y - 1);
        seedStretches(below, y + 1);
        return;
    }
    {
        // The whole run in one go where the pixel budget cannot run out in it;
        // seeds are queued in the order the pixel by pixel scan below gives.
        const int a = x;
        const int b = row.runEnd<Light>(x, right);
        const int64_t n = b - a;
        if (n > 0 && r.sums.count + n < r.extremes->limit && trackRunExtremes(*r.extremes, a, b, y)) {
            row.fill(a, b, code);
            r.sums.sumX += (static_cast<int64_t>(a) + b - 1) * n / 2;
            r.sums.sumY += static_cast<int64_t>(y) * n;
            r.sums.count += static_cast<int>(n);
            // a row off the image gives no seed the window would keep
            forEachStretchStartOfBoth<Light>(
                above, below, a, b, [&](int i) { r.seed(i, y - 1); },
                [&](int i) { r.seed(i, y + 1); });
            return;
        }
    }
    for (; x < right && row.of<Light>(x); ++x) {
        row.mark(x, code);
        r.sums.sumX += x;
        r.sums.sumY += y;
        ++r.sums.count;
        if (Track) {
            trackExtreme(*r.extremes, x, y);
            if (r.sums.count >= r.extremes->limit) return;
        }
        if (!above.of<Light>(x)) {
            aboveOpen = true;
        } else if (aboveOpen) {
            r.seed(x, y - 1);
            aboveOpen = false;
        }
        if (!below.of<Light>(x)) {
            belowOpen = true;
        } else if (belowOpen) {
            r.seed(x, y + 1);
            belowOpen = false;
        }
    }
}

// The step of one kind; the tracking fill needs its extremes.
void step(Fill& f, FillKind kind, int x, int y) {
    switch (kind) {
        case FillKind::Dark: runStep<false, markDark, false>(f, x, y); break;
        case FillKind::Light: runStep<true, markLight, false>(f, x, y); break;
        case FillKind::Extremes:
            if (f.extremes) runStep<true, markExtreme, true>(f, x, y);
            break;
    }
}

}  // namespace

void fillRun(LevelImage& mono, const FillBox& box, FillKind kind, int x, int y, RegionSums& sums, FillSeeds seeds,
             FillExtremes* extremes) {
    Fill f{mono, box, sums, seeds, extremes};
    step(f, kind, x, y);
}

void scanLineFill(LevelImage& mono, const FillBox& box, FillKind kind, int x, int y, RegionSums& sums,
                  FillExtremes* extremes) {
    std::queue<int> seedX, seedY;
    Fill f{mono, box, sums, FillSeeds{seedX, seedY}, extremes};
    const bool track = kind == FillKind::Extremes;
    if (track) {
        if (!extremes) return;
        for (int k = 0; k < 4; ++k) {
            extremes->dist2[k] = 0;
            extremes->points[k].set(0, 0);
            extremes->diagonalDist2[k] = 0;
            extremes->diagonalPoints[k].set(0, 0);
        }
    }
    step(f, kind, x, y);
    while (!seedX.empty() && (!track || sums.count < extremes->limit)) {
        step(f, kind, seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

}  // namespace Barcode
}  // namespace AztecCore
