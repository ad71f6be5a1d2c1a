// SPDX-License-Identifier: Apache-2.0
#include "core/passes/curved_surfaces/CurvedGrid.h"

#include <algorithm>
#include <cmath>

#include "core/locate/VerifiedRead.h"
#include "core/passes/refit/GridRefit.h"
#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::Transformation;

constexpr int maxSymbolSide = 151;
// Without grid nodes the plane part comes from the bullseye alone, whose
// small errors grow too large beyond this; the search costs SS^2 as well.
constexpr int maxSideWithoutNodes = 67;
constexpr int cellModules = 16;
constexpr int maxRings = 4;  // node rings of the largest symbols (up to 9 reference lines)
// The curve is searched as the half arc the symbol spans, in radians:
// 0 (a plane) up to a little beyond 120 degrees of arc.
constexpr double maxHalfArc = 1.15;
constexpr double coarseArcStep = 0.025;
constexpr double fineArcStep = 0.005;
constexpr double sampleSpread = 0.2;  // modules, the four points around each centre
// The curve search without nodes scores the modules up to this far from the
// centre (33 x 33): each of its two hundred scores costs the window's
// modules, and a symbol whose data does not read would otherwise cost far
// more than one that does.
constexpr int maxFitReach = 16;

bool finite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The samples of sampleWindow: five per module of the window.
long long windowSamples(int SS, int window) {
    const long long side = 2 * std::min(window, SS / 2) + 1;
    return 5 * side * side;
}

// Bilinear gray level (pixel x covers [x, x + 1)); points outside the frame
// take the nearest border pixel.
double bilinear(const Image::GrayCells& gray, double x, double y) {
    return Image::bilinearSample(gray, gray.W, gray.H, x, y);
}

// The mapping plus the deviations measured at the reference-grid nodes
// (node (i, j) at module (16 i, 16 j), |i|, |j| <= rings), interpolated
// between nodes and held constant beyond the outermost ring.
struct NodeMapping {
    CurvedMapping curve;
    int rings = 0;
    PointF deviation[2 * maxRings + 1][2 * maxRings + 1];

    PointF at(int i, int j) const { return deviation[i + maxRings][j + maxRings]; }

    PointF map(double x, double y) const { return mapWarped(curve.warp(x, y), x, y); }

    // map(x, y), given w = curve.warp(x, y)
    PointF mapWarped(const PointF& w, double x, double y) const {
        PointF p;
        curve.plane.transform(&w, &p);
        if (rings == 0) return p;
        const double fi = std::clamp(x / cellModules, -1.0 * rings, 1.0 * rings);
        const double fj = std::clamp(y / cellModules, -1.0 * rings, 1.0 * rings);
        const int i0 = std::min(static_cast<int>(std::floor(fi)), rings - 1);
        const int j0 = std::min(static_cast<int>(std::floor(fj)), rings - 1);
        const double wi = fi - i0, wj = fj - j0;
        const PointF a = at(i0, j0), b = at(i0 + 1, j0), c = at(i0, j0 + 1), d = at(i0 + 1, j0 + 1);
        p.x += (1 - wj) * ((1 - wi) * a.x + wi * b.x) + wj * ((1 - wi) * c.x + wi * d.x);
        p.y += (1 - wj) * ((1 - wi) * a.y + wi * b.y) + wj * ((1 - wi) * c.y + wi * d.y);
        return p;
    }
};

// Module samples [x][y] of the modules up to `window` from the centre
// module (Chebyshev distance) of the SS x SS symbol, each the mean of the
// module centre and four points around it.
ModuleSamples sampleWindow(const Image::GrayBuf& gray, int SS, const NodeMapping& m, int window) {
    const int R = SS / 2, w = std::min(window, R), n = 2 * w + 1;
    ModuleSamples s(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n)));
    if (!gray.isValid()) return s;
    const Image::GrayCells cells(gray);
    const double d = sampleSpread;
    // the point offsets as indices into {0, -d, d}, for x and for y
    const double spread[3] = {0, -d, d};
    const int offsetX[5] = {0, 1, 2, 2, 1}, offsetY[5] = {0, 1, 1, 2, 2};
    // The warp bends one coordinate alone, so each module column and row
    // takes three warped values instead of one sine per point.
    std::vector<double> warpedX(static_cast<size_t>(3 * n)), warpedY(static_cast<size_t>(3 * n));
    for (int i = -w; i <= w; ++i)
        for (int k = 0; k < 3; ++k) {
            const size_t at = static_cast<size_t>(3 * (i + w) + k);
            warpedX[at] = m.curve.warp(i + spread[k], 0).x;
            warpedY[at] = m.curve.warp(0, i + spread[k]).y;
        }
    for (int x = -w; x <= w; ++x)
        for (int y = -w; y <= w; ++y) {
            double sum = 0;
            for (int k = 0; k < 5; ++k) {
                const PointF warped(warpedX[static_cast<size_t>(3 * (x + w) + offsetX[k])],
                                    warpedY[static_cast<size_t>(3 * (y + w) + offsetY[k])]);
                const PointF p = m.mapWarped(warped, x + spread[offsetX[k]], y + spread[offsetY[k]]);
                sum += bilinear(cells, p.x, p.y);
            }
            s[static_cast<size_t>(x + w)][static_cast<size_t>(y + w)] = sum / 5;
        }
    return s;
}

ModuleSamples sampleSymbol(const Image::GrayBuf& gray, int SS, const NodeMapping& m) {
    return sampleWindow(gray, SS, m, SS / 2);
}

CurvedMapping withCurve(int axis, double curvature) {
    CurvedMapping m;
    m.axis = axis;
    m.curvature = curvature;
    return m;
}

// The plane part through the bullseye corners (module coordinates -r and +r
// of the ring the mode message was read through).
bool planeThroughCorners(const PointF corners[4], double r, CurvedMapping& m) {
    const PointF a = m.warp(-r, -r), b = m.warp(r, -r), c = m.warp(r, r), d = m.warp(-r, r);
    m.plane = Math::LinearAlgebra::calc4PointsTransformation(a, b, c, d, corners[0], corners[1], corners[2],
                                                             corners[3]);
    for (const PointF& q : {a, c}) {
        PointF p;
        m.plane.transform(&q, &p);
        if (!finite(p)) return false;
    }
    return true;
}

// The corners of the parallelogram closest to the four: the mean of
// opposite sides (no perspective terms to grow corner errors outwards).
void parallelogramOf(const PointF k[4], PointF out[4]) {
    const double cx = (k[0].x + k[1].x + k[2].x + k[3].x) / 4, cy = (k[0].y + k[1].y + k[2].y + k[3].y) / 4;
    const double ax = ((k[1].x - k[0].x) + (k[2].x - k[3].x)) / 4, ay = ((k[1].y - k[0].y) + (k[2].y - k[3].y)) / 4;
    const double bx = ((k[3].x - k[0].x) + (k[2].x - k[1].x)) / 4, by = ((k[3].y - k[0].y) + (k[2].y - k[1].y)) / 4;
    out[0] = PointF(cx - ax - bx, cy - ay - by);
    out[1] = PointF(cx + ax - bx, cy + ay - by);
    out[2] = PointF(cx + ax + bx, cy + ay + by);
    out[3] = PointF(cx - ax + bx, cy - ay + by);
}

struct Fit {
    CurvedMapping curve;
    double score = -1;
};

// Without reference-grid nodes: the curve along each axis that makes the
// symbol's modules stand out most, the plane part held to the bullseye.
// `samples` grows by the samples taken.
std::vector<Fit> fitToModules(const Image::GrayBuf& gray, const BarCode& record, const PointF corners[4],
                              long long& samples) {
    const int SS = record.SS();
    const double r = record.subtype == AztecCompact ? 3.0 : 5.0;
    const double half = SS / 2;
    std::vector<Fit> fits;
    for (int axis = 0; axis < 2; ++axis) {
        Fit best;
        const auto tryArc = [&](double halfArc) {
            if (halfArc < 0) return;
            CurvedMapping m = withCurve(axis, halfArc / half);
            if (!planeThroughCorners(corners, r, m)) return;
            NodeMapping nm;
            nm.curve = m;
            const double score = moduleSharpness(sampleWindow(gray, SS, nm, maxFitReach));
            samples += windowSamples(SS, maxFitReach);
            if (score > best.score) {
                best.score = score;
                best.curve = m;
            }
        };
        for (double a = 0; a <= maxHalfArc; a += coarseArcStep) tryArc(a);
        const double coarse = best.curve.curvature * half;
        for (double a = coarse - coarseArcStep; a <= coarse + coarseArcStep; a += fineArcStep) tryArc(a);
        if (best.score >= 0) fits.push_back(best);
    }
    return fits;
}

// Least-squares affine plane part of `m` through the node pairs (module
// point, image point); false when they do not determine one.
bool fitAffinePlane(const std::vector<PointF>& modules, const std::vector<PointF>& images, CurvedMapping& m,
                    double& residual) {
    double s[3][3] = {{0}}, bx[3] = {0}, by[3] = {0};
    for (size_t k = 0; k < modules.size(); ++k) {
        const PointF w = m.warp(modules[k].x, modules[k].y);
        const double v[3] = {w.x, w.y, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) s[i][j] += v[i] * v[j];
            bx[i] += v[i] * images[k].x;
            by[i] += v[i] * images[k].y;
        }
    }
    const auto det3 = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double D = det3(s);
    if (!std::isfinite(D) || std::fabs(D) < 1e-9) return false;
    double solX[3], solY[3];
    for (int c = 0; c < 3; ++c) {
        double t[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t[i][j] = j == c ? bx[i] : s[i][j];
        solX[c] = det3(t) / D;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t[i][j] = j == c ? by[i] : s[i][j];
        solY[c] = det3(t) / D;
    }
    Transformation t;
    t.a = solX[0], t.b = solX[1], t.c = solX[2];
    t.d = solY[0], t.e = solY[1], t.f = solY[2];
    m.plane = t;
    residual = 0;
    for (size_t k = 0; k < modules.size(); ++k) {
        const PointF p = m.map(modules[k].x, modules[k].y);
        residual += (p.x - images[k].x) * (p.x - images[k].x) + (p.y - images[k].y) * (p.y - images[k].y);
    }
    return std::isfinite(residual);
}

// The curve (axis and curvature) whose affine plane part fits the nodes best.
bool fitToNodes(const std::vector<PointF>& modules, const std::vector<PointF>& images, int SS, int axis,
                CurvedMapping& out) {
    const double half = SS / 2;
    double best = -1;
    const auto tryArc = [&](double halfArc) {
        if (halfArc < 0) return;
        CurvedMapping m = withCurve(axis, halfArc / half);
        double residual = 0;
        if (!fitAffinePlane(modules, images, m, residual)) return;
        if (best < 0 || residual < best) {
            best = residual;
            out = m;
        }
    };
    for (double a = 0; a <= maxHalfArc; a += coarseArcStep) tryArc(a);
    const double coarse = out.curvature * half;
    for (double a = coarse - coarseArcStep; a <= coarse + coarseArcStep; a += fineArcStep) tryArc(a);
    return best >= 0;
}

// A node measured on its reference-grid crossing with the grid stage's phase
// filters, sampled through the mapping's local image around the node.
PointF measureNode(BarCodeReader& engine, const NodeMapping& m, int x, int y, double sampleOffset) {
    const double h = cellModules / 2;
    const Math::Transformation local = Math::LinearAlgebra::calc4PointsTransformation(
        PointF(x - h, y - h), PointF(x + h, y - h), PointF(x + h, y + h), PointF(x - h, y + h), m.map(x - h, y - h),
        m.map(x + h, y - h), m.map(x + h, y + h), m.map(x - h, y + h));
    engine.sampleThrough(local, sampleOffset);
    const PointF refined(engine.calcVPhaseFilter(x, y), engine.calcHPhaseFilter(x, y));
    PointF p;
    local.transform(&refined, &p);
    return p;
}

// Full-range symbols: the nodes measured ring by ring outwards, each ring
// predicted by the curve fitted to the rings inside it and their measured
// deviations from it.
// `samples` grows by the samples taken.
bool fitNodes(BarCodeReader& engine, const BarCode& record, int axis, NodeMapping& out, long long& samples) {
    const int rings = std::min(record.refLines() / 2, maxRings);
    if (rings < 1) return false;
    NodeMapping m;
    m.curve.plane = record.moduleMapping;  // the bullseye's, flat
    std::vector<PointF> modules{PointF(0, 0)}, images{m.map(0, 0)};
    PointF measured[2 * maxRings + 1][2 * maxRings + 1];
    measured[maxRings][maxRings] = images[0];
    const auto withDeviations = [&](NodeMapping& n, int upTo) {
        n.rings = upTo;
        for (int i = -upTo; i <= upTo; ++i)
            for (int j = -upTo; j <= upTo; ++j) {
                const PointF p = n.curve.map(cellModules * i, cellModules * j);
                const PointF& q = measured[i + maxRings][j + maxRings];
                n.deviation[i + maxRings][j + maxRings] = PointF(q.x - p.x, q.y - p.y);
            }
    };
    for (int ring = 1; ring <= rings; ++ring) {
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const PointF p = measureNode(engine, m, cellModules * i, cellModules * j, record.sampleOffset);
                if (!finite(p)) return false;
                measured[i + maxRings][j + maxRings] = p;
                modules.emplace_back(cellModules * i, cellModules * j);
                images.push_back(p);
            }
        if (ring > 1) {
            if (!fitToNodes(modules, images, record.SS(), axis, m.curve)) return false;
            withDeviations(m, ring);
            continue;
        }
        // One ring of nodes leaves the curve free (the plane part absorbs it
        // at three points a row): the curve under which the modules out to
        // the next ring stand out most.
        const double half = record.SS() / 2;
        std::vector<double> arcs;
        for (double a = 0; a <= maxHalfArc; a += coarseArcStep) arcs.push_back(a);
        double bestScore = -1;
        size_t bestArc = 0;
        const auto tryArc = [&](size_t i) {
            NodeMapping n;
            n.curve = withCurve(axis, arcs[i] / half);
            double residual = 0;
            if (!fitAffinePlane(modules, images, n.curve, residual)) return;
            withDeviations(n, 1);
            const double score = moduleSharpness(sampleWindow(*engine.frame(), record.SS(), n, 2 * cellModules));
            samples += windowSamples(record.SS(), 2 * cellModules);
            if (score > bestScore) {
                bestScore = score;
                bestArc = i;
                m = n;
            }
        };
        // every other arc, then the two beside the best of them: the
        // sharpness rises smoothly towards the symbol's curve
        for (size_t i = 0; i < arcs.size(); i += 2) tryArc(i);
        const size_t coarse = bestArc;
        if (coarse > 0) tryArc(coarse - 1);
        if (coarse + 1 < arcs.size()) tryArc(coarse + 1);
        if (bestScore < 0) return false;
    }
    out = m;
    return true;
}

std::unique_ptr<std::vector<unsigned char>> readUnder(const Image::GrayBuf& gray, const BarCode& record,
                                                      const NodeMapping& m, DecodeBudget* budget) {
    return readGridVerified(record, decideModules(sampleSymbol(gray, record.SS(), m)), budget);
}

}  // namespace

PointF CurvedMapping::warp(double x, double y) const {
    const auto bend = [this](double t) { return curvature > 0 ? std::sin(curvature * t) / curvature : t; };
    return axis == 0 ? PointF(bend(x), y) : PointF(x, bend(y));
}

PointF CurvedMapping::map(double x, double y) const {
    const PointF w = warp(x, y);
    PointF p;
    plane.transform(&w, &p);
    return p;
}

std::unique_ptr<std::vector<unsigned char>> readCurvedData(BarCodeReader& engine, const BarCode& record,
                                                           DecodeBudget* budget) {
    if (!engine.frame() || !engine.frame()->isValid()) return nullptr;
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return nullptr;
    const int SS = record.SS();
    if (SS < 11 || SS > maxSymbolSide) return nullptr;
    // the fits cost more than a read; none is worth making without one
    if (budget && !budget->allows(record)) return nullptr;
    const Image::GrayBuf& gray = *engine.frame();
    FitBudget* fits = budget ? budget->fits() : nullptr;
    // a read the budget refuses is not worth a fit; a failed read may have
    // spent what was left
    const auto fitAllowed = [&] { return !budget || (fits->allows() && budget->allows(record)); };
    const auto spend = [&](long long samples) {
        if (fits) fits->spend(samples);
    };
    if (record.subtype == AztecFullrange && record.refLines() / 2 >= 1) {
        for (int axis = 0; axis < 2; ++axis) {
            if (!fitAllowed()) return nullptr;
            NodeMapping m;
            long long samples = 0;
            const bool fitted = fitNodes(engine, record, axis, m, samples);
            spend(samples);
            if (!fitted) continue;
            if (auto bytes = readUnder(gray, record, m, budget)) return bytes;
        }
    }
    if (SS > maxSideWithoutNodes) return nullptr;
    const PointF* k = record.keyPoints + 9;
    PointF flat[4];
    parallelogramOf(k, flat);
    for (const PointF* corners : {k, static_cast<const PointF*>(flat)}) {
        if (!fitAllowed()) return nullptr;
        long long samples = 0;
        std::vector<Fit> curves = fitToModules(gray, record, corners, samples);
        spend(samples);
        std::sort(curves.begin(), curves.end(), [](const Fit& a, const Fit& b) { return a.score > b.score; });
        for (const Fit& f : curves) {
            NodeMapping m;
            m.curve = f.curve;
            if (auto bytes = readUnder(gray, record, m, budget)) return bytes;
        }
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
