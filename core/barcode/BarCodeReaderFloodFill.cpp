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

#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr unsigned int markDark = 120;
constexpr unsigned int markLight = 140;
constexpr unsigned int markExtreme = 150;

struct DarkClass {
    static bool of(unsigned int v) { return v < 128; }
};
struct LightClass {
    static bool of(unsigned int v) { return v >= 128; }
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
        while (x < right && C::of(row.inside(x))) ++x;
        const int b = x;
        if (b == a) return;
        row.fill(a, b, M);
        const int64_t n = b - a;
        r.fillSumX += (static_cast<int64_t>(a) + b - 1) * n / 2;
        r.fillSumY += static_cast<int64_t>(y) * n;
        r.fillCount += static_cast<int>(n);
        const auto seedStretches = [&](const FillRow& side, int sy) {
            if (!side.valid()) return;  // outside the image: no seed would be kept
            for (int i = a + 1; i < b; ++i)
                if (C::of(side.inside(i)) && !C::of(side.inside(i - 1))) r.floodFillFastAddSeed(i, sy);
        };
        seedStretches(above, y - 1);
        seedStretches(below, y + 1);
        return;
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
