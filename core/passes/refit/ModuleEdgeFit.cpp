// SPDX-License-Identifier: Apache-2.0
#include "core/passes/refit/ModuleEdgeFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/image/BilinearSample.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/Matrix.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::Transformation;

constexpr int minSide = 15, maxSide = 151;
// gray samples on the profile through the centres of the two modules
constexpr int profileSteps = 16;
// an edge found farther than this (modules) from where the mapping puts it
// belongs to another boundary
constexpr double maxEdgeOffset = 0.6;
// edges off by more (modules) weigh less, so that a few wrong ones cannot
// pull the mapping
constexpr double robustScale = 0.15;
// an edge needs this share of the bullseye's contrast across its two modules
constexpr double minContrastShare = 0.35;
constexpr int iterationsPerWindow = 4;
constexpr int finalIterations = 8;
constexpr int minEdges = 12;
constexpr double largestCoordinate = 1e7;

bool usable(const PointF& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < largestCoordinate &&
           std::fabs(p.y) < largestCoordinate;
}

// The mapping whose images of the module points (-w, -w), (w, -w), (w, w),
// (-w, w) are the corners.
Transformation mappingOf(double w, const SymbolCorners& c) {
    return Math::LinearAlgebra::calc4PointsTransformation(PointF(-w, -w), PointF(w, -w), PointF(w, w),
                                                          PointF(-w, w), c.p[0], c.p[1], c.p[2], c.p[3]);
}

SymbolCorners cornersOf(const Transformation& t, double w) {
    const PointF m[4] = {PointF(-w, -w), PointF(w, -w), PointF(w, w), PointF(-w, w)};
    SymbolCorners c;
    for (int k = 0; k < 4; ++k) t.transform(&m[k], &c.p[k]);
    return c;
}

PointF image(const Transformation& t, double u, double v) {
    const PointF m(u, v);
    PointF p;
    t.transform(&m, &p);
    return p;
}

double grayAt(const Image::GrayBuf& gray, const PointF& p) {
    return Image::bilinearSample(gray, gray.getWidth(), gray.getHeight(), p.x, p.y);
}

// A boundary between two neighbouring modules: its middle point in module
// coordinates, the axis from the first module to the second and whether the
// gray level rises that way (dark to light).
struct Boundary {
    double u, v;
    double du, dv;
    bool rising;
};

// Where the gray profile from the first module's centre to the second's
// crosses the level half way between its extremes, in modules from the
// boundary along its axis; false where the two modules show too little
// contrast or no crossing of the right sense lies near the boundary.
bool edgeOffset(const Image::GrayBuf& gray, const Transformation& t, const Boundary& b, double minContrast,
                double& offset) {
    double g[profileSteps + 1];
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i <= profileSteps; ++i) {
        const double s = -0.5 + static_cast<double>(i) / profileSteps;
        g[i] = grayAt(gray, image(t, b.u + s * b.du, b.v + s * b.dv));
        lo = std::min(lo, g[i]);
        hi = std::max(hi, g[i]);
    }
    if (hi - lo < minContrast) return false;
    const double level = (lo + hi) / 2;
    double best = 1e9;
    for (int i = 0; i < profileSteps; ++i) {
        const double a = g[i] - level, c = g[i + 1] - level;
        const bool crosses = b.rising ? (a < 0 && c >= 0) : (a > 0 && c <= 0);
        if (!crosses) continue;
        const double s = -0.5 + (i + a / (a - c)) / profileSteps;
        if (std::fabs(s) < std::fabs(best)) best = s;
    }
    if (!(std::fabs(best) <= maxEdgeOffset)) return false;
    offset = best;
    return true;
}

// Module shades [x][y] under the mapping: the bullseye as every symbol has
// it, everything else decided from the samples.
std::vector<std::vector<bool>> shadesUnder(const Image::GrayBuf& gray, int SS, int bullseyeRadius,
                                           const Transformation& t) {
    const int R = SS / 2;
    std::vector<std::vector<bool>> dark = decideModules(sampleModules(gray, SS, cornersOf(t, R)));
    if (static_cast<int>(dark.size()) != SS) return {};
    for (int x = R - bullseyeRadius; x <= R + bullseyeRadius; ++x)
        for (int y = R - bullseyeRadius; y <= R + bullseyeRadius; ++y)
            dark[static_cast<size_t>(x)][static_cast<size_t>(y)] = std::max(std::abs(x - R), std::abs(y - R)) % 2 == 0;
    return dark;
}

// Dark and light levels of the bullseye under the mapping, as a contrast.
double bullseyeContrast(const Image::GrayBuf& gray, int bullseyeRadius, const Transformation& t) {
    double dark = 0, light = 0;
    int darkCount = 0, lightCount = 0;
    for (int u = -bullseyeRadius; u <= bullseyeRadius; ++u)
        for (int v = -bullseyeRadius; v <= bullseyeRadius; ++v) {
            const double g = grayAt(gray, image(t, u, v));
            if (std::max(std::abs(u), std::abs(v)) % 2 == 0) {
                dark += g;
                ++darkCount;
            } else {
                light += g;
                ++lightCount;
            }
        }
    return light / lightCount - dark / darkCount;
}

// One step of the fit over the modules up to `w` from the centre: the
// corners of that window moved to where the measured edges put them (least
// squares across the edges, edges far off weighted down). False when too
// few edges were found or the step is not usable; `moved` is the largest
// corner shift in pixels.
bool fitStep(const Image::GrayBuf& gray, int SS, int bullseyeRadius, int w, double minContrast, double modulePx,
             SymbolCorners& window, double& moved) {
    const Transformation t = mappingOf(w, window);
    const std::vector<std::vector<bool>> dark = shadesUnder(gray, SS, bullseyeRadius, t);
    if (dark.empty()) return false;
    Transformation nudged[8];
    for (int k = 0; k < 8; ++k) {
        SymbolCorners c = window;
        (k % 2 == 0 ? c.p[k / 2].x : c.p[k / 2].y) += 1.0;
        nudged[k] = mappingOf(w, c);
    }
    Aztec::Math::Matrix::Square8 A{};
    Aztec::Math::Matrix::Vector8 B{};
    const int R = SS / 2;
    const double scale = robustScale * modulePx;
    int edges = 0;
    for (int x = R - w; x <= R + w; ++x)
        for (int y = R - w; y <= R + w; ++y)
            for (int axis = 0; axis < 2; ++axis) {
                const int nx = x + (axis == 0), ny = y + (axis == 1);
                if (nx > R + w || ny > R + w) continue;
                const bool first = dark[static_cast<size_t>(x)][static_cast<size_t>(y)];
                if (first == dark[static_cast<size_t>(nx)][static_cast<size_t>(ny)]) continue;
                const Boundary b{x - R + 0.5 * (axis == 0), y - R + 0.5 * (axis == 1), axis == 0 ? 1.0 : 0.0,
                                 axis == 1 ? 1.0 : 0.0, first};
                double s = 0;
                if (!edgeOffset(gray, t, b, minContrast, s)) continue;
                const PointF p = image(t, b.u, b.v);
                const PointF e = image(t, b.u + s * b.du, b.v + s * b.dv);
                const PointF a0 = image(t, b.u - 0.5 * b.du, b.v - 0.5 * b.dv);
                const PointF a1 = image(t, b.u + 0.5 * b.du, b.v + 0.5 * b.dv);
                const double nx0 = a1.x - a0.x, ny0 = a1.y - a0.y, len = std::hypot(nx0, ny0);
                if (!(len > 0)) continue;
                const double n[2] = {nx0 / len, ny0 / len};
                const double r = n[0] * (p.x - e.x) + n[1] * (p.y - e.y);
                double j[8];
                for (int k = 0; k < 8; ++k) {
                    const PointF q = image(nudged[k], b.u, b.v);
                    j[k] = n[0] * (q.x - p.x) + n[1] * (q.y - p.y);
                }
                const double weight = std::fabs(r) <= scale ? 1.0 : scale / std::fabs(r);
                for (int k = 0; k < 8; ++k) {
                    for (int l = 0; l < 8; ++l) A[static_cast<size_t>(k)][static_cast<size_t>(l)] += weight * j[k] * j[l];
                    B[static_cast<size_t>(k)] -= weight * j[k] * r;
                }
                ++edges;
            }
    if (edges < minEdges) return false;
    double trace = 0;
    for (size_t k = 0; k < 8; ++k) trace += A[k][k];
    // a little damping holds the directions the window's edges barely see
    // (perspective on the bullseye alone)
    for (size_t k = 0; k < 8; ++k) A[k][k] += 1e-4 * trace / 8 + 1e-9;
    const Aztec::Math::Matrix::Vector8 step = Aztec::Math::Matrix::solveLinear8(A, B);
    double largest = 0;
    for (const double d : step) {
        if (!std::isfinite(d)) return false;
        largest = std::max(largest, std::fabs(d));
    }
    // a step of more than a module would leave the edges it was measured on
    const double shrink = largest > modulePx ? modulePx / largest : 1.0;
    for (int k = 0; k < 8; ++k)
        (k % 2 == 0 ? window.p[k / 2].x : window.p[k / 2].y) += shrink * step[static_cast<size_t>(k)];
    moved = shrink * largest;
    for (const PointF& p : window.p)
        if (!usable(p)) return false;
    return true;
}

}  // namespace

bool cornersFromBullseye(const BarCode& record, SymbolCorners& corners) {
    const int SS = record.SS();
    if (SS < minSide || SS > maxSide) return false;
    corners = cornersOf(record.moduleMapping, SS / 2);
    for (const PointF& p : corners.p)
        if (!usable(p)) return false;
    return true;
}

bool fitToModuleEdges(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& start,
                      SymbolCorners& fitted) {
    if (SS < minSide || SS > maxSide || SS % 2 == 0 || !gray.isValid()) return false;
    for (const PointF& p : start.p)
        if (!usable(p)) return false;
    const int R = SS / 2;
    const double modulePx =
        std::hypot(start.p[2].x - start.p[0].x, start.p[2].y - start.p[0].y) / (std::sqrt(2.0) * (SS - 1));
    if (!(modulePx > 0.5) || modulePx > 4000) return false;
    const int bullseyeRadius = compact ? 4 : 6;
    Transformation t = mappingOf(R, start);
    const double contrast = bullseyeContrast(gray, bullseyeRadius, t);
    if (!(contrast > 8)) return false;
    const double minContrast = minContrastShare * contrast;
    // the bullseye, the mode message ring, then one layer of two modules at a time
    std::vector<int> windows = {bullseyeRadius};
    for (int w = bullseyeRadius + 1; w < R; w += 2) windows.push_back(w);
    windows.push_back(R);
    for (const int w : windows) {
        SymbolCorners window = cornersOf(t, w);
        const int iterations = w == R ? finalIterations : iterationsPerWindow;
        for (int i = 0; i < iterations; ++i) {
            double moved = 0;
            if (!fitStep(gray, SS, bullseyeRadius, w, minContrast, modulePx, window, moved)) return false;
            if (moved < 0.01) break;
        }
        t = mappingOf(w, window);
    }
    fitted = cornersOf(t, R);
    for (const PointF& p : fitted.p)
        if (!usable(p)) return false;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
