// SPDX-License-Identifier: Apache-2.0
// The scan-line flood fills of the four-level image as functions of values:
// the stage hands in the window, what the fill adds up (RegionSums) and,
// for the ring fill, the extremes it tracks; the fill marks `mono` and adds
// to them. Connectivity is four-way; a fill works run by run from its seed
// queues, never by recursion.
#pragma once

#include <queue>

#include "core/locate/LevelImage.h"
#include "core/locate/RegionFill.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

// The window of a fill: seeds are kept only strictly inside it, runs stay
// between its left and right bounds.
struct FillBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Which pixels a fill takes and the mark it leaves (FillMarks.h): dark,
// light, or light with the extremes tracked under a pixel budget.
enum class FillKind { Dark, Light, Extremes };

// The extremes of the ring fill: per quadrant around `centre` (0 top right,
// 1 bottom right, 2 bottom left, 3 top left) the farthest filled pixel and
// its squared distance; with `diagonals` also per diagonal quadrant (0 top,
// 1 right, 2 bottom, 3 left). The fill stops once `limit` pixels are counted.
struct FillExtremes {
    int limit = 0;
    Math::PointI centre;
    bool diagonals = false;
    Math::PointI points[4];
    int dist2[4] = {0, 0, 0, 0};
    Math::PointI diagonalPoints[4];
    int diagonalDist2[4] = {0, 0, 0, 0};
};

// The pending seeds of a fill, borrowed: entry k of both queues is one seed.
struct FillSeeds {
    std::queue<int>& x;
    std::queue<int>& y;
    // queues (x, y) when it lies strictly inside the window
    void add(const FillBox& box, int px, int py) {
        if (box.top < py && py < box.bottom && box.left < px && px < box.right) {
            x.push(px);
            y.push(py);
        }
    }
};

// One run step: the run of the kind's class through (x, y) on its row is
// marked and added to `sums`, and the runs above and below it are queued.
// `extremes` is needed for FillKind::Extremes only (else ignored).
void fillRun(LevelImage& mono, const FillBox& box, FillKind kind, int x, int y, RegionSums& sums, FillSeeds seeds,
             FillExtremes* extremes = nullptr);

// The whole fill from (x, y), with seed queues of its own. The extreme fill
// starts its extremes from zero and stops at the budget.
void scanLineFill(LevelImage& mono, const FillBox& box, FillKind kind, int x, int y, RegionSums& sums,
                  FillExtremes* extremes = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
