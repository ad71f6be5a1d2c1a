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
// two binarizations of the wide window at the frame centre.
#include <cmath>
#include <functional>

#include "core/barcode/BarCodeReader.h"
#include "core/barcode/BullsEyeStartPoints.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::PointI;

constexpr double ringScales[] = {1.0, 1.1, 0.9};  // as the first pass
constexpr double sampleOffsets[] = {0.0, 0.5};
constexpr int narrowDivisor = 6;
constexpr int wideDivisor = 3;
// A wide-window centre this far from its start point is tried again as the
// start point, so that the window covers the whole bullseye.
constexpr double recentreDistance = 4.0;

using Accept = std::function<bool()>;

// Refines the rough corners in the record and reads the ring at every
// offset and scale; a ring that reads but is not accepted (its data does not
// read) lets the search go on with the next offset. Leaves the record's
// sampling offset as the ring was read, 0 on failure.
bool readRing(BarCodeReader& r, BarCode* record, const Accept& accept) {
    r.finetuneBullsEyeCorners(record);
    if (!r.cornersUsable(record)) return false;
    r.calcBullsEyeBB(record);
    for (const double offset : sampleOffsets) {
        record->sampleOffset = offset;
        for (const double s : ringScales)
            if (r.readBullsEyeData(record, s)) {
                if (!accept || accept()) return true;
                break;  // the other scales give the same mapping
            }
    }
    record->sampleOffset = 0.0;
    return false;
}

bool samePoint(const PointF& a, const PointI& b) { return a.x == b.x && a.y == b.y; }

// One corner search (full-range or compact) on the present binarization:
// the corners it returns, then the diagonal ones when they differ.
bool tryKind(BarCodeReader& r, BarCode* record, bool full, const Accept& accept) {
    const bool ok = r.findBullsEyeCorners(record, full, true);
    record->subtype = full ? AztecFullrange : AztecCompact;
    if (!ok) return false;
    const PointI* d = record->diagonalCorners;
    const bool tookDiagonals = samePoint(record->keyPoints[9], d[0]) && samePoint(record->keyPoints[10], d[1]) &&
                               samePoint(record->keyPoints[11], d[2]) && samePoint(record->keyPoints[12], d[3]);
    if (readRing(r, record, accept)) return true;
    if (!record->diagonalCornersFound || tookDiagonals) return false;
    for (int i = 0; i < 4; ++i) record->keyPoints[9 + i].set(d[i]);
    return readRing(r, record, accept);
}

// Puts the binarized values back over the window of the record's corner
// fill, so that its marks do not enter the next fit.
void wipeFillMarks(BarCodeReader& r, const BarCode* record) {
    const unsigned int* t = record->centreThresholds;
    const FillWindow& w = record->ringFill;
    r.calcMono(r.gray, w.left, w.top, w.right + 1, w.bottom + 1, t[0], t[1], t[2]);
}

// Centre finding with the given window, then the compact search alone, then
// the full-range search on the same binarization. `centre` receives the
// centre found.
bool attemptAt(BarCodeReader& r, BarCode* record, PointI p, int divisor, PointF& centre,
               const Accept& accept) {
    centre = r.findSymbolCenter(record, p, divisor);
    record->keyPoints[0] = centre;
    if (tryKind(r, record, false, accept)) return true;
    if (record->ringFill.filled) wipeFillMarks(r, record);
    return tryKind(r, record, true, accept);
}

}  // namespace

bool BarCodeReader::readBullsEyeSecondPass(BarCode* record, const std::function<bool()>& accept) {
    if (!record) return false;
    record->sampleOffset = 0.0;
    if (!gray || !gray->isValid()) return false;
    const PointI c(gray->getWidth() / 2, gray->getHeight() / 2);
    const auto points = BullsEyeStartPoints::everyPointAround(c);
    PointF centre;

    // the frame centre first, with both windows: most symbols lie there
    if (attemptAt(*this, record, points[0], narrowDivisor, centre, accept)) return true;
    if (attemptAt(*this, record, c, wideDivisor, centre, accept)) return true;
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && centre.x >= 0 && centre.y >= 0) {
        PointI moved;
        moved.set(centre);
        if (moved.dist(c) > recentreDistance && attemptAt(*this, record, moved, wideDivisor, centre, accept))
            return true;
    }
    for (size_t i = 1; i < points.size(); ++i)
        if (attemptAt(*this, record, points[i], narrowDivisor, centre, accept)) return true;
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
