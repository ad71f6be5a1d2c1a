// SPDX-License-Identifier: Apache-2.0
// Bullseye corners: count the rings along the row and the column through
// the centre, fill the outermost light ring (the fifth ring of a full-range
// bullseye, the third of a compact one; ISO/IEC 24778 finder pattern), take
// the farthest filled pixel of each quadrant, then refine the four corners
// by fitting a line to each side of the ring.
//
//      [9] top-left ---- [10] top-right          D1: [9] -> [11]
//        |  \          /   |                     D2: [12] -> [10]
//        |     centre      |
//        |  /          \   |
//      [12] bottom-left - [11] bottom-right
#include "core/locate/BarCodeReader.h"
#include "core/locate/RingCorners.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "core/locate/FillMarks.h"
#include "core/math/Basic.h"
#include "core/math/LeastSquares.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/StraightLine.h"
#include "core/math/Vector.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::Basic;
using Math::PointF;
using Math::PointI;

constexpr double ratioMin = 0.5;
constexpr double ratioMax = 2.0;
constexpr double nearZero = 1e-6;
constexpr double nearZeroRatio = 100.0;
constexpr int runSumLimit = 1 << 20;  // SideFit::addRun's closed forms stay within 64 bits

int saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

bool ratioAccepted(double r) { return r >= ratioMin && r <= ratioMax; }

// Ratio of two lengths, with the stated stand-in for a vanishing denominator.
double lengthRatio(double num, double den) { return std::fabs(den) <= nearZero ? nearZeroRatio : num / den; }

// The position N colour changes away from `from` along one axis, or `fallback`.
// step is -1 or +1; `limitOk` tells whether a position may still be tested.
template <class Dark, class Ok>
int rayBound(int64_t start, int step, int n, int fallback, Dark dark, Ok limitOk) {
    int changes = 0;
    for (int64_t i = start; limitOk(i); i += step) {
        if (dark(i) != dark(i - step) && ++changes == n) return static_cast<int>(i);
    }
    return fallback;
}

// One side of the ring: its least-squares fit and the spread of its pixels.
struct SideFit {
    Math::LeastSquares fit;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    bool byY = false;  // x as a function of y

    void add(int x, int y) {
        fit.addPoint(x, y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // add(x, y) for x in [a, b), 0 <= a < b <= 2^20: the same integer sums
    void addRun(int a, int b, int y) {
        const int64_t n = b - a, Y = y;
        const auto squares = [](int64_t k) { return k * (k + 1) * (2 * k + 1) / 6; };  // 0^2 + ... + k^2
        const int64_t sx = (static_cast<int64_t>(a) + b - 1) * n / 2;
        fit.sumXY += Y * sx;
        fit.sumX += sx;
        fit.sumY += n * Y;
        fit.sumXX += squares(b - 1) - squares(a - 1);
        fit.sumYY += n * Y * Y;
        fit.count += n;
        minX = std::min(minX, a);
        maxX = std::max(maxX, b - 1);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // A fit needs two distinct positions along its free coordinate.
    bool usable() const { return fit.count > 0 && (byY ? maxY > minY : maxX > minX); }
    std::unique_ptr<Math::StraightLine> line() const {
        return std::unique_ptr<Math::StraightLine>(byY ? fit.getLinev() : fit.getLine());
    }
};

bool finite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The intersection of two side lines; the rough corner stays when either
// side has no line or the point cannot be computed.
void refineCorner(const SideFit& s1, const SideFit& s2, PointF& corner) {
    if (!s1.usable() || !s2.usable()) return;
    const auto l1 = s1.line(), l2 = s2.line();
    PointF p;
    Math::StraightLine::intersect(*l1, *l2, p);
    if (finite(p)) corner = p;
}

Math::Vector direction(const PointF& to, const PointF& from) { return Math::Vector(to.x - from.x, to.y - from.y); }

// Side and diagonal tests of four extremes taken round the centre in order:
// the shortest side at least half the longest, the diagonals within a factor 2.
bool shapeAccepted(const PointI* e) {
    const double sides[4] = {e[0].dist(e[1]), e[1].dist(e[2]), e[2].dist(e[3]), e[3].dist(e[0])};
    const double lo = *std::min_element(sides, sides + 4), hi = *std::max_element(sides, sides + 4);
    if (!ratioAccepted(lengthRatio(lo, hi))) return false;
    return ratioAccepted(lengthRatio(e[0].dist(e[2]), e[1].dist(e[3])));
}

}  // namespace

bool searchRingCorners(LevelImage& mono, BarCode& rec, bool full, bool withDiagonals) {
    BarCode* record = &rec;
    record->ringFill = FillWindow();
    record->diagonalCornersFound = false;
    for (int i = 9; i <= 12; ++i) record->keyPoints[i].set(-1.0, -1.0);
    if (!mono.isValid()) return false;
    const auto _isDark = [&mono](int x, int y) { return mono.dark(x, y); };

    PointI q;
    q.set(record->keyPoints[0]);
    const int w = mono.getWidth(), h = mono.getHeight();
    int left = 0, top = 0, right = w - 1, bottom = h - 1;
    const int n = full ? 6 : 4;
    const double s = full ? 0.9090909090909091 : 0.8571428571428571;

    // Beyond the image every pixel reads light, so the rays may start at its
    // edge when the centre lies outside: no change is lost.
    const auto rowDark = [&](int64_t x) { return _isDark(saturate(x), q.y); };
    const auto colDark = [&](int64_t y) { return _isDark(q.x, saturate(y)); };
    left = rayBound(std::min<int64_t>(static_cast<int64_t>(q.x) - 1, w), -1, n, left, rowDark,
                    [](int64_t x) { return x > 0; });
    right = rayBound(std::max<int64_t>(static_cast<int64_t>(q.x) + 1, 0), +1, n, right, rowDark,
                     [w](int64_t x) { return x < w; });
    top = rayBound(std::min<int64_t>(static_cast<int64_t>(q.y) - 1, h), -1, n, top, colDark,
                   [](int64_t y) { return y > 0; });
    bottom = rayBound(std::max<int64_t>(static_cast<int64_t>(q.y) + 1, 0), +1, n, bottom, colDark,
                      [h](int64_t y) { return y < h; });

    const double spanX = static_cast<double>(right) - left, spanY = static_cast<double>(bottom) - top;
    if (spanY == 0.0 || !ratioAccepted(spanX / spanY)) return false;

    // reference point on the better balanced ray, moved into the middle of the light ring
    const int64_t ax = (static_cast<int64_t>(q.x) - left) - (static_cast<int64_t>(right) - q.x);
    const int64_t ay = (static_cast<int64_t>(q.y) - top) - (static_cast<int64_t>(bottom) - q.y);
    PointI t = std::llabs(ax) > std::llabs(ay) ? PointI(q.x, top) : PointI(left, q.y);
    const PointI inward = (q - t) * s;
    t = q - inward;
    if (_isDark(t.x, t.y)) return false;

    const int m = Basic::truncToInt(1.5 * q.dist(t));
    FillBox box;
    box.left = Basic::clip(saturate(static_cast<int64_t>(q.x) - m), 0, w);
    box.top = Basic::clip(saturate(static_cast<int64_t>(q.y) - m), 0, h);
    box.right = Basic::clip(saturate(static_cast<int64_t>(q.x) + m), 0, w);
    box.bottom = Basic::clip(saturate(static_cast<int64_t>(q.y) + m), 0, h);
    record->ringFill = FillWindow{box.left, box.top, box.right, box.bottom, true};

    FillExtremes extremes;
    extremes.limit = saturate(static_cast<int64_t>(box.right - box.left) * (box.bottom - box.top));
    extremes.centre = q;
    extremes.diagonals = withDiagonals;
    RegionSums sums;
    try {
        scanLineFill(mono, box, FillKind::Extremes, t.x, t.y, sums, &extremes);
    } catch (const std::exception&) {
        sums.count = 0;
    }
    if (sums.count == 0) return false;
    const PointF centroid(static_cast<double>(sums.sumX) / sums.count,
                          static_cast<double>(sums.sumY) / sums.count);
    PointF qf;
    qf.set(q);
    if (centroid.dist(qf) > spanX / 5.0) return false;

    const PointI* e = extremes.points;  // 0 top right, 1 bottom right, 2 bottom left, 3 top left
    const PointI* d = extremes.diagonalPoints;  // 0 top, 1 right, 2 bottom, 3 left
    for (int i = 0; i < 4; ++i) record->diagonalCorners[i] = d[i];
    record->diagonalCornersFound = withDiagonals && shapeAccepted(d);
    if (!shapeAccepted(e)) {
        // Near 45 degrees two ring corners share an axis quadrant; the
        // diagonal quadrants then hold one each. Clockwise from the top.
        if (!record->diagonalCornersFound) return false;
        record->keyPoints[9].set(d[0]);
        record->keyPoints[10].set(d[1]);
        record->keyPoints[11].set(d[2]);
        record->keyPoints[12].set(d[3]);
        return true;
    }

    record->keyPoints[10].set(e[0]);
    record->keyPoints[11].set(e[1]);
    record->keyPoints[12].set(e[2]);
    record->keyPoints[9].set(e[3]);
    return true;
}

// Fits a line through the middle of each side of the filled ring. A side
// with too few distinct positions has no line: its corners keep their
// rough values, so the corners always stay finite.
void refineRingCorners(const LevelImage& levels, BarCode& rec) {
    BarCode* record = &rec;
    const LevelImage* mono = &levels;
    PointF* k = record->keyPoints;
    const Math::StraightLine d1(k[9], k[11]), d2(k[12], k[10]);
    SideFit bottom, left, right, top;

    // pixels outside the image never hold a mark, so the scan stays on it
    const FillWindow& fill = record->ringFill;
    const int y0 = std::max(fill.top, 0), y1 = std::min(fill.bottom, mono->getHeight() - 1);
    const int x0 = std::max(fill.left, 0), x1 = std::min(fill.right, mono->getWidth() - 1);
    constexpr unsigned int extreme = LevelImage::codeOf(markExtreme);
    // LinearAlgebra::sideOfLine(line, p) >= 0, with the row's term taken once
    // (the same products and sums in the same order)
    const auto nonNegative = [](const Math::StraightLine& l, double byRow, int x) {
        return !(l.a * x + byRow + l.c < -0.0001);  // NaN counts as on the line
    };
    // The first e in (x, end) whose side is not `side` (x's), else end. Along
    // a row the test is a rounded linear function of e, so where it is
    // finite it changes at most once and bisection finds where.
    const auto sideEnd = [&](const Math::StraightLine& l, double byRow, int x, int end, bool side) {
        if (!std::isfinite(l.a) || !std::isfinite(byRow) || !std::isfinite(l.c)) {
            int e = x + 1;
            while (e < end && nonNegative(l, byRow, e) == side) ++e;
            return e;
        }
        if (end - 1 <= x || nonNegative(l, byRow, end - 1) == side) return end;
        int lo = x, hi = end - 1;  // side at lo, not at hi
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (nonNegative(l, byRow, mid) == side ? lo : hi) = mid;
        }
        return hi;
    };
    for (int y = y0; x1 >= x0 && y <= y1; ++y) {
        const double d1Row = d1.b * y, d2Row = d2.b * y;
        const int end = x1 + 1;
        // from mark to mark; a stretch of marks on one side at a time
        for (int at = x0; at < end;) {
            const LevelImage::Word marks = mono->codeBitsAt(y, at, extreme) & LevelImage::lowBits(end - at);
            if (!marks) {
                at += LevelImage::wordBits;
                continue;
            }
            const int x = at + __builtin_ctzll(marks);
            // a pixel on a diagonal (side 0) counts with the non-negative side
            const bool s1 = nonNegative(d1, d1Row, x);
            const bool s2 = nonNegative(d2, d2Row, x);
            SideFit& side = s1 ? (s2 ? top : right) : (s2 ? left : bottom);
            // the end of the stretch of marks, a word at a time
            int marksEnd = x + 1;
            while (marksEnd < end) {
                const LevelImage::Word other = ~mono->codeBitsAt(y, marksEnd, extreme) & LevelImage::lowBits(end - marksEnd);
                if (other) {
                    marksEnd += __builtin_ctzll(other);
                    break;
                }
                marksEnd += LevelImage::wordBits;
            }
            marksEnd = std::min(marksEnd, end);
            const int e = std::min(sideEnd(d1, d1Row, x, marksEnd, s1), sideEnd(d2, d2Row, x, marksEnd, s2));
            if (e <= runSumLimit) {
                side.addRun(x, e, y);
            } else {
                for (int i = x; i < e; ++i) side.add(i, y);
            }
            at = e;
        }
    }

    const auto steep = [](const Math::Vector& v) { return std::fabs(v.y) > std::fabs(v.x); };
    bottom.byY = steep(direction(k[12], k[11]));
    left.byY = steep(direction(k[9], k[12]));
    right.byY = steep(direction(k[10], k[11]));
    top.byY = steep(direction(k[9], k[10]));

    PointF c12 = k[12], c11 = k[11], c9 = k[9], c10 = k[10];
    refineCorner(bottom, left, c12);
    refineCorner(bottom, right, c11);
    refineCorner(top, left, c9);
    refineCorner(top, right, c10);
    k[12] = c12;
    k[11] = c11;
    k[9] = c9;
    k[10] = c10;
}

bool BarCodeReader::findBullsEyeCorners(BarCode* record, bool full, bool withDiagonals) {
    if (!record) return false;
    LevelImage none;  // no binarization yet: no corners
    const bool found = searchRingCorners(mono ? *mono : none, *record, full, withDiagonals);
    const FillWindow& w = record->ringFill;
    // the engine's window is the ring fill's, as the fill used it
    if (w.filled) {
        roiLeft = w.left;
        roiTop = w.top;
        roiRight = w.right;
        roiBottom = w.bottom;
    }
    return found;
}

void BarCodeReader::finetuneBullsEyeCorners(BarCode* record) {
    if (record && mono) refineRingCorners(*mono, *record);
}

void BarCodeReader::unmarkRingFill(const BarCode& record) {
    const unsigned int* t = record.centreThresholds;
    const FillWindow& w = record.ringFill;
    calcMono(gray, w.left, w.top, w.right + 1, w.bottom + 1, t[0], t[1], t[2]);
}

bool BarCodeReader::cornersUsable(const BarCode* record) const {
    if (!record) return false;
    constexpr double limit = 2147483648.0;  // 2^31
    for (int i = 9; i <= 12; ++i) {
        const PointF& p = record->keyPoints[i];
        if (!finite(p) || std::fabs(p.x) >= limit || std::fabs(p.y) >= limit) return false;
    }
    return true;
}

void BarCodeReader::calcBullsEyeBB(BarCode* record) {
    if (!record) return;
    const PointF* k = record->keyPoints;
    const int xmin = Basic::truncToInt(std::min(k[9].x, k[12].x));
    const int xmax = Basic::truncToInt(std::max(k[10].x, k[11].x));
    const int ymin = Basic::truncToInt(std::min(k[9].y, k[10].y));
    const int ymax = Basic::truncToInt(std::max(k[12].y, k[11].y));
    // widen by 4/11 of the box on each side; the eleventh is taken in single precision
    const float cx = static_cast<float>(static_cast<double>(xmax) - xmin) / 11.0f;
    const float cy = static_cast<float>(static_cast<double>(ymax) - ymin) / 11.0f;
    record->bbLeft = Basic::truncToInt(xmin - 4.0 * cx);
    record->bbRight = Basic::truncToInt(xmax + 4.0 * cx);
    record->bbTop = Basic::truncToInt(ymin - 4.0 * cy);
    record->bbBottom = Basic::truncToInt(ymax + 4.0 * cy);
}

}  // namespace Barcode
}  // namespace AztecCore
