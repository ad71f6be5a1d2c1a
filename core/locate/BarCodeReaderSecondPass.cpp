// SPDX-License-Identifier: Apache-2.0
// Second search pass: runs only where the first pass read no data (its 25
// attempts found no mode message, or the data of the one found did not read),
// and tries what that pass cannot reach by design:
//
//  - the compact search alone, on a fresh binarization: the full-range search
//    runs first there and often accepts a leaked fill near a small bullseye,
//    and after a failed full search its marks skew the compact fit;
//  - a centre window of a third instead of a sixth of the frame, for modules
//    so large that the outermost light ring lies outside the narrow window;
//  - corners from the diagonal quadrants when the axis quadrants fail (near
//    45 degrees two ring corners share one axis quadrant);
//  - sampling half a pixel further (rounding instead of truncating), which
//    2 px modules need when rotated;
//  - every point of both start rings, the corners (+i, -i) and (-i, +i)
//    that the first pass never tries included.
//
// Cost: one binarization per start point, shared by the compact and the
// full-range search (the compact marks are wiped from it in between), plus
// two binarizations of the wide window at the frame centre. Each attempt is
// the one of SearchAttempt.h with the second pass's plan.
#include <cmath>
#include <functional>

#include "core/locate/BarCodeReader.h"
#include "core/locate/BullsEyeStartPoints.h"
#include "core/locate/SearchAttempt.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::PointI;

constexpr int narrowDivisor = 6;
constexpr int wideDivisor = 3;
// A wide-window centre this far from its start point is tried again as the
// start point, so that the window covers the whole bullseye.
constexpr double recentreDistance = 4.0;

}  // namespace

bool BarCodeReader::readBullsEyeSecondPass(BarCode* record, const std::function<bool()>& accept,
                                           CentreMemo* centres) {
    if (!record) return false;
    record->sampleOffset = 0.0;
    if (!gray || !gray->isValid()) return false;
    const AttemptPlan narrow = secondPassPlan(narrowDivisor), wide = secondPassPlan(wideDivisor);
    const PointI c(gray->getWidth() / 2, gray->getHeight() / 2);
    const auto points = BullsEyeStartPoints::everyPointAround(c);

    // the frame centre first, with both windows: most symbols lie there
    if (attemptAt(*this, record, points[0], narrow, accept, centres)) return true;
    if (attemptAt(*this, record, c, wide, accept, centres)) return true;
    const PointF centre = record->keyPoints[0];
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && centre.x >= 0 && centre.y >= 0) {
        PointI moved;
        moved.set(centre);
        if (moved.dist(c) > recentreDistance && attemptAt(*this, record, moved, wide, accept, centres)) return true;
    }
    for (size_t i = 1; i < points.size(); ++i)
        if (attemptAt(*this, record, points[i], narrow, accept, centres)) return true;
    record->sampleOffset = 0.0;
    return false;
}

void BarCodeReader::setParallelogramTransform(BarCode* record) {
    if (!record) return;
    // The parallelogram closest to the four corners: same centre, and the
    // mean of opposite sides as its two sides. Without perspective terms a
    // corner error grows only linearly on the way out to the grid nodes.
    const PointF* k = record->keyPoints;
    const double cx = (k[9].x + k[10].x + k[11].x + k[12].x) / 4, cy = (k[9].y + k[10].y + k[11].y + k[12].y) / 4;
    const double ax = ((k[10].x - k[9].x) + (k[11].x - k[12].x)) / 4, ay = ((k[10].y - k[9].y) + (k[11].y - k[12].y)) / 4;
    const double bx = ((k[12].x - k[9].x) + (k[11].x - k[10].x)) / 4, by = ((k[12].y - k[9].y) + (k[11].y - k[10].y)) / 4;
    const double r = record->subtype == AztecCompact ? 3 : 5;
    record->moduleMapping = Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-r, -r), PointF(r, -r), PointF(r, r), PointF(-r, r), PointF(cx - ax - bx, cy - ay - by),
        PointF(cx + ax - bx, cy + ay - by), PointF(cx + ax + bx, cy + ay + by), PointF(cx - ax + bx, cy - ay + by));
}

}  // namespace Barcode
}  // namespace AztecCore
