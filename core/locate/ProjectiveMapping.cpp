// SPDX-License-Identifier: Apache-2.0
#include "core/locate/ProjectiveMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"
#include "core/math/Matrix.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int minSide = 15, maxSide = 151;
constexpr int planeParams = 8;
constexpr int allParams = planeParams + 2 * ProjectiveMapping::bendTerms;
// gray samples on the profile through the centres of the two modules
constexpr int profileSteps = 16;
// an edge farther than this (modules) from where the mapping puts it
// belongs to another boundary
constexpr double maxEdgeOffset = 0.6;
// residuals beyond this (modules) weigh less, so that a few wrong edges
// cannot pull the mapping
constexpr double robustScale = 0.15;
// an edge needs this share of the bullseye's contrast across its two
// modules: shading towards a can's sides takes much of it
constexpr double minContrastShare = 0.25;
constexpr int minEdges = 12;
constexpr int iterationsPerWindow = 3;
constexpr int finalIterations = 6;
// a step that moves no point of the window more than this (modules) ends
// the window's iterations
constexpr double settled = 0.02;
// A flat symbol's edges lie within about this (RMS, modules) of the plane
// mapping; larger residuals call for the bend terms, which are kept only
// where they take off at least a share of them.
constexpr double bendCall = 0.08;
constexpr double bendGain = 0.85;
constexpr int firstBendWindow = 9;
// the bend terms are held towards none: a term of one module costs as
// much as this share of a module's squared residual on every edge
constexpr double bendRidge = 2e-3;
// residuals are clipped here (modules) for the RMS that judges the fit
constexpr double rmsClip = 0.3;
constexpr double largestCoordinate = 1e7;
constexpr int gridPeriod = 16;

bool usable(const PointF& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < largestCoordinate &&
           std::fabs(p.y) < largestCoordinate;
}

double bendBasis(int k, double s, double t) {
    switch (k) {
        case 0: return s * s;
        case 1: return s * t;
        case 2: return t * t;
        case 3: return s * s * s;
        case 4: return s * s * t;
        case 5: return s * t * t;
        default: return t * t * t;
    }
}

// The image of module point (u, v) and its derivatives by the parameters:
// the eight plane coefficients a..h, then the bend terms of u, then of v.
struct Derivatives {
    PointF p;
    double x[allParams], y[allParams];
};

void differentiate(const ProjectiveMapping& m, double u, double v, Derivatives& d) {
    const double s = u / m.reach, t = v / m.reach;
    double basis[ProjectiveMapping::bendTerms];
    double x = u, y = v;
    for (int k = 0; k < ProjectiveMapping::bendTerms; ++k) {
        basis[k] = bendBasis(k, s, t);
        x += m.bendU[static_cast<size_t>(k)] * basis[k];
        y += m.bendV[static_cast<size_t>(k)] * basis[k];
    }
    const Math::Transformation& h = m.plane;
    const double W = h.g * x + h.h * y + 1;
    const double X = (h.a * x + h.b * y + h.c) / W, Y = (h.d * x + h.e * y + h.f) / W;
    d.p = PointF(X, Y);
    const double dx[planeParams] = {x / W, y / W, 1 / W, 0, 0, 0, -X * x / W, -X * y / W};
    const double dy[planeParams] = {0, 0, 0, x / W, y / W, 1 / W, -Y * x / W, -Y * y / W};
    for (int k = 0; k < planeParams; ++k) {
        d.x[k] = dx[k];
        d.y[k] = dy[k];
    }
    const double Xx = (h.a - X * h.g) / W, Xy = (h.b - X * h.h) / W;
    const double Yx = (h.d - Y * h.g) / W, Yy = (h.e - Y * h.h) / W;
    for (int k = 0; k < ProjectiveMapping::bendTerms; ++k) {
        d.x[planeParams + k] = Xx * basis[k];
        d.y[planeParams + k] = Yx * basis[k];
        d.x[planeParams + ProjectiveMapping::bendTerms + k] = Xy * basis[k];
        d.y[planeParams + ProjectiveMapping::bendTerms + k] = Yy * basis[k];
    }
}

void addStep(ProjectiveMapping& m, const double* step, int params) {
    Math::Transformation& h = m.plane;
    double* plane[planeParams] = {&h.a, &h.b, &h.c, &h.d, &h.e, &h.f, &h.g, &h.h};
    for (int k = 0; k < planeParams; ++k) *plane[k] += step[k];
    if (params < allParams) return;
    for (int k = 0; k < ProjectiveMapping::bendTerms; ++k) {
        m.bendU[static_cast<size_t>(k)] += step[planeParams + k];
        m.bendV[static_cast<size_t>(k)] += step[planeParams + ProjectiveMapping::bendTerms + k];
    }
}

// Shades every symbol of the kind has: 1 dark, 0 light, -1 not known.
int knownShade(int u, int v, bool compact, int reach) {
    const int d = std::max(std::abs(u), std::abs(v));
    const int bullseyeRadius = compact ? 4 : 6;
    if (d <= bullseyeRadius) return d % 2 == 0 ? 1 : 0;
    // the reference grid, beyond the mode ring; the outermost rings are
    // left out, where the lines do not all reach
    if (compact || d <= bullseyeRadius + 1 || d > reach - 2) return -1;
    if (u % gridPeriod != 0 && v % gridPeriod != 0) return -1;
    const int along = u % gridPeriod == 0 ? v : u;
    return along % 2 == 0 ? 1 : 0;
}

class Follower {
public:
    Follower(const Image::GrayBuf& gray, int SS, bool compact, long long maxSamples)
        : cells(gray), R(SS / 2), compact(compact), maxSamples(maxSamples) {}

    bool start(const Math::Transformation& bullseye, ProjectiveMapping& m);
    // Iterations over the window of modules up to `w` from the centre; false
    // when the edges are lost.
    bool fitWindow(ProjectiveMapping& m, int w, int iterations, int params);
    // The clipped RMS residual (modules) of the last step's edges.
    double rms() const { return lastRms; }
    int edges() const { return lastEdges; }
    long long samples() const { return taken; }
    int bullseyeRadius() const { return compact ? 4 : 6; }

private:
    double gray(const PointF& p) {
        ++taken;
        return Image::bilinearSample(cells, cells.W, cells.H, p.x, p.y);
    }
    // shades [u][v] of the window under `m`, known modules as they are
    std::vector<signed char> shades(const ProjectiveMapping& m, int w);
    bool step(ProjectiveMapping& m, int w, int params, double& moved);
    bool edgeOffset(const ProjectiveMapping& m, double bu, double bv, double du, double dv, bool rising,
                    double& offset);

    Image::GrayCells cells;
    int R;
    bool compact;
    long long maxSamples;
    long long taken = 0;
    double minContrast = 0;
    double modulePx = 0;
    double lastRms = 0;
    int lastEdges = 0;
};

bool Follower::start(const Math::Transformation& bullseye, ProjectiveMapping& m) {
    m = ProjectiveMapping();
    m.plane = bullseye;
    m.reach = R;
    for (const double u : {-R, R})
        for (const double v : {-R, R})
            if (!usable(m.map(u, v))) return false;
    const Math::Transformation& h = m.plane;
    // the centre module's area (pixels), from the mapping's derivatives at (0, 0)
    const double area = std::fabs((h.a - h.c * h.g) * (h.e - h.f * h.h) - (h.b - h.c * h.h) * (h.d - h.f * h.g));
    modulePx = std::sqrt(area);
    if (!(modulePx > 0.5) || modulePx > 4000) return false;
    const int b = bullseyeRadius();
    double dark = 0, light = 0;
    int darkCount = 0, lightCount = 0;
    for (int u = -b; u <= b; ++u)
        for (int v = -b; v <= b; ++v) {
            const double g = gray(m.map(u, v));
            if (std::max(std::abs(u), std::abs(v)) % 2 == 0) {
                dark += g;
                ++darkCount;
            } else {
                light += g;
                ++lightCount;
            }
        }
    const double contrast = light / lightCount - dark / darkCount;
    if (!(contrast > 8)) return false;
    minContrast = minContrastShare * contrast;
    return true;
}

std::vector<signed char> Follower::shades(const ProjectiveMapping& m, int w) {
    const int n = 2 * w + 1;
    std::vector<double> s(static_cast<size_t>(n) * static_cast<size_t>(n));
    const auto at = [n, w](int u, int v) { return static_cast<size_t>(u + w) * static_cast<size_t>(n) + static_cast<size_t>(v + w); };
    for (int u = -w; u <= w; ++u)
        for (int v = -w; v <= w; ++v) s[at(u, v)] = gray(m.map(u, v));
    std::vector<double> sorted = s;
    const size_t tail = sorted.size() / 20;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(tail), sorted.end());
    const double globalLo = sorted[tail];
    std::nth_element(sorted.begin(), sorted.end() - 1 - static_cast<std::ptrdiff_t>(tail), sorted.end());
    const double globalHi = sorted[sorted.size() - 1 - tail];
    const double globalMid = (globalLo + globalHi) / 2;
    std::vector<signed char> dark(s.size());
    constexpr int near = 2;  // a 5 x 5 neighbourhood
    for (int u = -w; u <= w; ++u)
        for (int v = -w; v <= w; ++v) {
            const int known = knownShade(u, v, compact, R);
            if (known >= 0) {
                dark[at(u, v)] = static_cast<signed char>(known);
                continue;
            }
            double lo = 1e9, hi = -1e9;
            for (int i = std::max(-w, u - near); i <= std::min(w, u + near); ++i)
                for (int j = std::max(-w, v - near); j <= std::min(w, v + near); ++j) {
                    lo = std::min(lo, s[at(i, j)]);
                    hi = std::max(hi, s[at(i, j)]);
                }
            const double mid = hi - lo > 0.5 * (globalHi - globalLo) ? (lo + hi) / 2 : globalMid;
            dark[at(u, v)] = s[at(u, v)] < mid ? 1 : 0;
        }
    return dark;
}

// Where the gray profile from the first module's centre to the second's
// crosses the level half way between its extremes, in modules from the
// boundary (bu, bv) along (du, dv); false where the profile shows too
// little contrast or no crossing of the right sense near the boundary.
bool Follower::edgeOffset(const ProjectiveMapping& m, double bu, double bv, double du, double dv, bool rising,
                          double& offset) {
    double g[profileSteps + 1];
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i <= profileSteps; ++i) {
        const double s = -0.5 + static_cast<double>(i) / profileSteps;
        g[i] = gray(m.map(bu + s * du, bv + s * dv));
        lo = std::min(lo, g[i]);
        hi = std::max(hi, g[i]);
    }
    if (hi - lo < minContrast) return false;
    const double level = (lo + hi) / 2;
    double best = 1e9;
    for (int i = 0; i < profileSteps; ++i) {
        const double a = g[i] - level, c = g[i + 1] - level;
        const bool crosses = rising ? (a < 0 && c >= 0) : (a > 0 && c <= 0);
        if (!crosses) continue;
        const double s = -0.5 + (i + a / (a - c)) / profileSteps;
        if (std::fabs(s) < std::fabs(best)) best = s;
    }
    if (!(std::fabs(best) <= maxEdgeOffset)) return false;
    offset = best;
    return true;
}

// One Gauss-Newton step over the window's edges, in module units (each
// edge's residual and derivatives divided by the local module size), edges
// far off weighted down.
bool Follower::step(ProjectiveMapping& m, int w, int params, double& moved) {
    const std::vector<signed char> dark = shades(m, w);
    const int n = 2 * w + 1;
    const auto at = [n, w](int u, int v) { return static_cast<size_t>(u + w) * static_cast<size_t>(n) + static_cast<size_t>(v + w); };
    std::vector<double> A(static_cast<size_t>(params * params)), B(static_cast<size_t>(params));
    double weights = 0, clipped = 0;
    int edges = 0;
    Derivatives d;
    for (int u = -w; u <= w; ++u)
        for (int v = -w; v <= w; ++v)
            for (int axis = 0; axis < 2; ++axis) {
                const int nu = u + (axis == 0), nv = v + (axis == 1);
                if (nu > w || nv > w) continue;
                const signed char first = dark[at(u, v)];
                if (first == dark[at(nu, nv)]) continue;
                const double du = axis == 0 ? 1 : 0, dv = axis == 1 ? 1 : 0;
                const double bu = u + 0.5 * du, bv = v + 0.5 * dv;
                double s = 0;
                if (!edgeOffset(m, bu, bv, du, dv, first == 1, s)) continue;
                const PointF e = m.map(bu + s * du, bv + s * dv);
                const PointF a0 = m.map(bu - 0.5 * du, bv - 0.5 * dv);
                const PointF a1 = m.map(bu + 0.5 * du, bv + 0.5 * dv);
                const double nx = a1.x - a0.x, ny = a1.y - a0.y, len = std::hypot(nx, ny);
                if (!(len > 0.25)) continue;
                differentiate(m, bu, bv, d);
                const double normal[2] = {nx / len, ny / len};
                // in modules
                const double r = (normal[0] * (d.p.x - e.x) + normal[1] * (d.p.y - e.y)) / len;
                double j[allParams];
                for (int k = 0; k < params; ++k) j[k] = (normal[0] * d.x[k] + normal[1] * d.y[k]) / len;
                const double weight = std::fabs(r) <= robustScale ? 1.0 : robustScale / std::fabs(r);
                for (int k = 0; k < params; ++k) {
                    for (int l = 0; l < params; ++l) A[static_cast<size_t>(k * params + l)] += weight * j[k] * j[l];
                    B[static_cast<size_t>(k)] -= weight * j[k] * r;
                }
                weights += weight;
                clipped += std::min(r * r, rmsClip * rmsClip);
                ++edges;
            }
    lastEdges = edges;
    if (edges < minEdges) return false;
    lastRms = std::sqrt(clipped / edges);
    if (params > planeParams) {
        const double ridge = bendRidge * weights;
        const double* bend[2] = {m.bendU.data(), m.bendV.data()};
        for (int k = planeParams; k < params; ++k) {
            const int term = (k - planeParams) % ProjectiveMapping::bendTerms;
            const double value = bend[(k - planeParams) / ProjectiveMapping::bendTerms][term];
            A[static_cast<size_t>(k * params + k)] += ridge;
            B[static_cast<size_t>(k)] -= ridge * value;
        }
    }
    // scaled to a unit diagonal, a little damped; directions the edges do
    // not see (perspective on the bullseye alone) stay where they are
    std::vector<double> scale(static_cast<size_t>(params));
    for (int k = 0; k < params; ++k) {
        const double diagonal = A[static_cast<size_t>(k * params + k)];
        scale[static_cast<size_t>(k)] = diagonal > 1e-12 ? 1 / std::sqrt(diagonal) : 0;
    }
    auto rows = std::make_shared<std::vector<Aztec::Math::Matrix::Row>>();
    auto rhs = std::make_shared<std::vector<Aztec::Math::Matrix::Row>>();
    for (int k = 0; k < params; ++k) {
        auto row = std::make_shared<std::vector<double>>(static_cast<size_t>(params));
        const double sk = scale[static_cast<size_t>(k)];
        for (int l = 0; l < params; ++l)
            (*row)[static_cast<size_t>(l)] = sk * scale[static_cast<size_t>(l)] * A[static_cast<size_t>(k * params + l)];
        (*row)[static_cast<size_t>(k)] = sk > 0 ? 1.01 : 1.0;
        rows->push_back(row);
        rhs->push_back(std::make_shared<std::vector<double>>(1, sk * B[static_cast<size_t>(k)]));
    }
    Aztec::Math::Matrix::RowList solved;
    try {
        solved = Aztec::Math::Matrix::solveLinear(rows, rhs);
    } catch (const std::exception&) {
        return false;
    }
    double delta[allParams] = {0};
    for (int k = 0; k < params; ++k) {
        delta[k] = scale[static_cast<size_t>(k)] * (*(*solved)[static_cast<size_t>(k)])[0];
        if (!std::isfinite(delta[k])) return false;
    }
    // how far the step moves the window's corners and side middles, in
    // modules; more than one would leave the edges it was measured on
    ProjectiveMapping next = m;
    addStep(next, delta, params);
    double largest = 0;
    for (const int u : {-w, 0, w})
        for (const int v : {-w, 0, w}) {
            const PointF p = m.map(u, v), q = next.map(u, v);
            if (!usable(q)) return false;
            largest = std::max(largest, std::hypot(q.x - p.x, q.y - p.y) / modulePx);
        }
    if (largest > 1) {
        for (double& x : delta) x /= largest;
        next = m;
        addStep(next, delta, params);
        largest = 1;
    }
    m = next;
    moved = largest;
    return true;
}

bool Follower::fitWindow(ProjectiveMapping& m, int w, int iterations, int params) {
    for (int i = 0; i < iterations; ++i) {
        if (taken > maxSamples) return false;
        double moved = 0;
        if (!step(m, w, params, moved)) return false;
        if (moved < settled) break;
    }
    return true;
}

// The bullseye, the mode ring, then a layer at a time; wider steps on the
// largest symbols, whose mapping changes slowly by then.
std::vector<int> windowsOut(int bullseyeRadius, int R) {
    std::vector<int> windows = {bullseyeRadius};
    for (int w = bullseyeRadius + 1; w < R; w += std::max(2, w / 8)) windows.push_back(w);
    windows.push_back(R);
    return windows;
}

}  // namespace

PointF ProjectiveMapping::map(double u, double v) const {
    const double s = u / reach, t = v / reach;
    double x = u, y = v;
    if (bent)
        for (int k = 0; k < bendTerms; ++k) {
            const double b = bendBasis(k, s, t);
            x += bendU[static_cast<size_t>(k)] * b;
            y += bendV[static_cast<size_t>(k)] * b;
        }
    const PointF bentPoint(x, y);
    PointF p;
    plane.transform(&bentPoint, &p);
    return p;
}

bool followFromBullseye(const Image::GrayBuf& gray, const BarCode& record, long long maxSamples, MappingFit& fit) {
    fit = MappingFit();
    const int SS = record.SS();
    if (SS < minSide || SS > maxSide || SS % 2 == 0 || !gray.isValid()) return false;
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return false;
    Follower follower(gray, SS, record.subtype == AztecCompact, maxSamples);
    ProjectiveMapping m;
    const auto done = [&](bool fitted) {
        fit.samples = follower.samples();
        if (!fitted) return false;
        fit.mapping = m;
        fit.residual = follower.rms();
        fit.edges = follower.edges();
        return true;
    };
    if (!follower.start(record.moduleMapping, m)) return done(false);
    const int R = SS / 2;
    int nextBendTrial = firstBendWindow;
    for (const int w : windowsOut(follower.bullseyeRadius(), R)) {
        const int params = m.bent ? allParams : planeParams;
        if (!follower.fitWindow(m, w, w == R ? finalIterations : iterationsPerWindow, params)) return done(false);
        if (m.bent || w < nextBendTrial || follower.rms() <= bendCall) continue;
        // the residuals call for a bend: kept where it takes off enough of them
        nextBendTrial = 2 * w;
        const double flat = follower.rms();
        ProjectiveMapping bent = m;
        bent.bent = true;
        if (follower.fitWindow(bent, w, iterationsPerWindow + 1, allParams) && follower.rms() < bendGain * flat)
            m = bent;
    }
    // the last step judged the mapping before it moved; one more look
    if (!follower.fitWindow(m, R, 1, m.bent ? allParams : planeParams)) return done(false);
    return done(true);
}

std::vector<std::vector<double>> sampleUnder(const Image::GrayBuf& gray, int SS, const ProjectiveMapping& m) {
    std::vector<std::vector<double>> s(static_cast<size_t>(SS), std::vector<double>(static_cast<size_t>(SS), 255.0));
    if (!gray.isValid() || SS <= 0) return s;
    const Image::GrayCells cells(gray);
    const int R = SS / 2;
    for (int x = 0; x < SS; ++x)
        for (int y = 0; y < SS; ++y) {
            const PointF p = m.map(x - R, y - R);
            s[static_cast<size_t>(x)][static_cast<size_t>(y)] = Image::bilinearSample(cells, cells.W, cells.H, p.x, p.y);
        }
    return s;
}

}  // namespace Barcode
}  // namespace AztecCore
