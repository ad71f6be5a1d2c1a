// SPDX-License-Identifier: Apache-2.0
#include "core/passes/refit/GridRefit.h"

#include <algorithm>
#include <cmath>

#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::Transformation;

constexpr int maxSymbolSide = 151;
// Steps of the corner search, in modules; each level runs until no step helps.
constexpr double stepModules[] = {0.4, 0.2, 0.1, 0.05};
constexpr int maxSweepsPerLevel = 6;
constexpr double boxModules = 0.7;
constexpr int shiftSteps = 12;  // each way
constexpr double shiftStepModules = 0.25;
constexpr int scaleSteps = 10;
constexpr double scaleStep = 0.01;
// The search scores the modules up to this far from the centre (33 x 33):
// each of its few hundred scores costs the window's modules, and a symbol
// whose data does not read would otherwise cost far more than one that
// does. The corners of a wider symbol follow from the mapping of the
// window.
constexpr int maxFitReach = 16;

bool finite(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Transformation mappingOf(int SS, const SymbolCorners& c) {
    const double R = SS / 2;
    return Math::LinearAlgebra::calc4PointsTransformation(PointF(-R, -R), PointF(R, -R), PointF(R, R),
                                                          PointF(-R, R), c.p[0], c.p[1], c.p[2], c.p[3]);
}

// Bilinear gray level at an image point (pixel x covers [x, x + 1)); points
// outside the frame take the nearest border pixel.
double bilinear(const Image::GrayCells& gray, double x, double y) {
    return Image::bilinearSample(gray, gray.W, gray.H, x, y);
}

}  // namespace

bool cornersFromGridNodes(const BarCode& record, SymbolCorners& corners) {
    const int SS = record.SS();
    if (SS < 3 || SS > maxSymbolSide) return false;
    const auto& g = record.gridPoints;
    const PointF nodes[4] = {g[9][9], g[11][9], g[11][11], g[9][11]};
    for (const PointF& p : nodes)
        if (!finite(p)) return false;
    const Transformation t = Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-16, -16), PointF(16, -16), PointF(16, 16), PointF(-16, 16), nodes[0], nodes[1], nodes[2], nodes[3]);
    const double R = SS / 2;
    const PointF m[4] = {PointF(-R, -R), PointF(R, -R), PointF(R, R), PointF(-R, R)};
    for (int k = 0; k < 4; ++k) {
        t.transform(&m[k], &corners.p[k]);
        if (!finite(corners.p[k])) return false;
    }
    return true;
}

namespace {

// Samples as the mean over a box of `spread` modules around each centre
// (0: the centre alone).
// Only the modules up to `window` from the centre (Chebyshev distance), the
// first one at -window.
ModuleSamples sampleBoxes(const Image::GrayBuf& gray, int SS, const SymbolCorners& corners, double spread,
                          int window) {
    if (SS < 3 || SS > maxSymbolSide || !gray.isValid()) return {};
    const Transformation t = mappingOf(SS, corners);
    const Image::GrayCells cells(gray);
    const int R = SS / 2;
    const int w = std::min(window, R), n = 2 * w + 1;
    const double h = spread / 2;
    // The mapping's products with a module column's and a module row's
    // coordinates, each taken once instead of once per sample: the same
    // products and sums as Transformation::transform, so the same samples.
    // Nine samples a module also without a spread, all nine of its centre:
    // their rounded mean is the sample every caller has always had.
    const int k = 3;
    const double offsets[3] = {-h, 0.0, h};
    const size_t m = static_cast<size_t>(n) * static_cast<size_t>(k);
    std::vector<double> ax(m), dx(m), gx(m), by(m), ey(m), hy(m);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < k; ++j) {
            const double v = (i - w) + offsets[j];
            const size_t at = static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(j);
            ax[at] = t.a * v, dx[at] = t.d * v, gx[at] = t.g * v;
            by[at] = t.b * v, ey[at] = t.e * v, hy[at] = t.h * v;
        }
    ModuleSamples s(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n)));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            double sum = 0;
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j) {
                    const size_t u = static_cast<size_t>(x) * static_cast<size_t>(k) + static_cast<size_t>(i);
                    const size_t v = static_cast<size_t>(y) * static_cast<size_t>(k) + static_cast<size_t>(j);
                    const double d = gx[u] + hy[v] + 1.0;
                    sum += bilinear(cells, (ax[u] + by[v] + t.c) / d, (dx[u] + ey[v] + t.f) / d);
                }
            s[static_cast<size_t>(x)][static_cast<size_t>(y)] = sum / (k * k);
        }
    return s;
}

}  // namespace

ModuleSamples sampleModules(const Image::GrayBuf& gray, int SS, const SymbolCorners& corners) {
    return sampleBoxes(gray, SS, corners, 0, SS);
}

namespace {

// The score of a mapping: box samples nearly a module wide stand out from
// their neighbours only when centred on the modules, so the score peaks
// there instead of staying flat over a module's plain middle.
// Sharpness alone cannot tell a mapping from one a whole module off, so
// every bullseye module of the wrong shade costs as much as a module of full
// contrast scores.
// Over the modules up to `window` from the centre.
double fitScore(const Image::GrayBuf& gray, int SS, const SymbolCorners& corners, int bullseyeRadius,
                int window) {
    const ModuleSamples s = sampleBoxes(gray, SS, corners, boxModules, window);
    if (s.empty()) return 0;
    const int c = static_cast<int>(s.size()) / 2;
    double lo = 1e9, hi = -1e9;
    for (int x = c - bullseyeRadius; x <= c + bullseyeRadius; ++x)
        for (int y = c - bullseyeRadius; y <= c + bullseyeRadius; ++y) {
            lo = std::min(lo, s[static_cast<size_t>(x)][static_cast<size_t>(y)]);
            hi = std::max(hi, s[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        }
    const double mid = (lo + hi) / 2;
    int wrong = 0;
    for (int x = c - bullseyeRadius; x <= c + bullseyeRadius; ++x)
        for (int y = c - bullseyeRadius; y <= c + bullseyeRadius; ++y) {
            const bool dark = std::max(std::abs(x - c), std::abs(y - c)) % 2 == 0;
            wrong += (s[static_cast<size_t>(x)][static_cast<size_t>(y)] < mid) != dark;
        }
    return moduleSharpness(s) - wrong * (hi - lo) * (hi - lo);
}


}  // namespace

double mappingScore(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& corners) {
    return fitScore(gray, SS, corners, compact ? 4 : 6, SS);
}

bool refitCorners(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& start,
                  SymbolCorners& refit, FitBudget* fits) {
    const int bullseyeRadius = compact ? 4 : 6;
    if (SS < 2 * bullseyeRadius + 1 || SS > maxSymbolSide || !gray.isValid()) return false;
    if (fits && !fits->allows()) return false;
    for (const PointF& p : start.p)
        if (!finite(p)) return false;
    const double modulePx = std::hypot(start.p[2].x - start.p[0].x, start.p[2].y - start.p[0].y) /
                            (std::sqrt(2.0) * (SS - 1));
    if (!(modulePx > 0.5) || modulePx > 4000) return false;
    const double halfDiagonal = modulePx * (SS - 1) / std::sqrt(2.0);
    // The extrapolated mapping can be off by modules at the symbol's corners
    // and even at its centre, where the fine search alone stops in the
    // nearest of many local optima: first the shift on the bullseye and the
    // mode message (where scale errors are small), then the scale.
    long long samples = 0;  // nine per module of the window scored
    const auto scored = [&](const SymbolCorners& corners, int window) {
        const long long side = 2 * std::min(window, SS / 2) + 1;
        samples += 9 * side * side;
        return fitScore(gray, SS, corners, bullseyeRadius, window);
    };
    SymbolCorners best = start;
    const int near = bullseyeRadius + 2;
    double bestScore = scored(best, near);
    {
        const SymbolCorners centre = best;
        for (int i = -shiftSteps; i <= shiftSteps; ++i)
            for (int j = -shiftSteps; j <= shiftSteps; ++j) {
                if (i == 0 && j == 0) continue;
                SymbolCorners trial = movedCorners(centre, 0, i * shiftStepModules * modulePx, halfDiagonal);
                trial = movedCorners(trial, 1, j * shiftStepModules * modulePx, halfDiagonal);
                const double score = scored(trial, near);
                if (score > bestScore) {
                    bestScore = score;
                    best = trial;
                }
            }
    }
    const int reach = std::min(SS / 2, maxFitReach);
    bestScore = scored(best, reach);
    {
        const SymbolCorners centre = best;
        for (int k = -scaleSteps; k <= scaleSteps; ++k) {
            if (k == 0) continue;
            const SymbolCorners trial = movedCorners(centre, 2, k * scaleStep * halfDiagonal, halfDiagonal);
            const double score = scored(trial, reach);
            if (score > bestScore) {
                bestScore = score;
                best = trial;
            }
        }
    }
    for (const double stepM : stepModules) {
        const double step = stepM * modulePx;
        for (int sweep = 0; sweep < maxSweepsPerLevel; ++sweep) {
            bool moved = false;
            // the whole symbol first (shift, scale, turn), then each corner alone
            for (int move = 0; move < 12; ++move)
                for (const double dir : {1.0, -1.0}) {
                    const SymbolCorners trial = movedCorners(best, move, dir * step, halfDiagonal);
                    const double score = scored(trial, reach);
                    if (score > bestScore) {
                        bestScore = score;
                        best = trial;
                        moved = true;
                        break;  // the other direction cannot help as well
                    }
                }
            if (!moved) break;
        }
    }
    if (fits) fits->spend(samples);
    refit = best;
    return true;
}

std::vector<std::vector<bool>> decideModules(const ModuleSamples& s) {
    const int n = static_cast<int>(s.size());
    std::vector<std::vector<bool>> dark(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n)));
    if (n == 0) return dark;
    std::vector<double> all;
    all.reserve(static_cast<size_t>(n) * n);
    for (const auto& column : s) all.insert(all.end(), column.begin(), column.end());
    std::sort(all.begin(), all.end());
    const double globalLo = all[all.size() / 20], globalHi = all[all.size() - 1 - all.size() / 20];
    const double globalMid = (globalLo + globalHi) / 2;
    constexpr int reach = 2;  // a 5 x 5 neighbourhood
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            double lo = 1e9, hi = -1e9;
            for (int i = std::max(0, x - reach); i <= std::min(n - 1, x + reach); ++i)
                for (int j = std::max(0, y - reach); j <= std::min(n - 1, y + reach); ++j) {
                    lo = std::min(lo, s[static_cast<size_t>(i)][static_cast<size_t>(j)]);
                    hi = std::max(hi, s[static_cast<size_t>(i)][static_cast<size_t>(j)]);
                }
            const double mid = hi - lo > 0.5 * (globalHi - globalLo) ? (lo + hi) / 2 : globalMid;
            dark[static_cast<size_t>(x)][static_cast<size_t>(y)] = s[static_cast<size_t>(x)][static_cast<size_t>(y)] < mid;
        }
    return dark;
}

// How sharply the samples stand out from their 3 x 3 neighbourhoods: largest
// when every sample sits on a module centre.
double moduleSharpness(const ModuleSamples& s) {
    const int n = static_cast<int>(s.size());
    double score = 0;
    for (int x = 1; x + 1 < n; ++x)
        for (int y = 1; y + 1 < n; ++y) {
            double mean = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) mean += s[static_cast<size_t>(x + dx)][static_cast<size_t>(y + dy)];
            const double d = s[static_cast<size_t>(x)][static_cast<size_t>(y)] - mean / 9;
            score += d * d;
        }
    return score;
}

// Move `move` of the corner search by `step` pixels: 0, 1 shift in x, y;
// 2 scale and 3 turn about the centre (the corners move `step`); 4..11 one
// corner's x or y.
SymbolCorners movedCorners(const SymbolCorners& c, int move, double step, double halfDiagonal) {
    SymbolCorners t = c;
    double cx = 0, cy = 0;
    for (const PointF& p : c.p) {
        cx += p.x / 4;
        cy += p.y / 4;
    }
    const double f = step / halfDiagonal;
    for (PointF& p : t.p) {
        const double dx = p.x - cx, dy = p.y - cy;
        switch (move) {
            case 0: p.x += step; break;
            case 1: p.y += step; break;
            case 2: p.x = cx + dx * (1 + f), p.y = cy + dy * (1 + f); break;
            case 3: p.x = cx + dx - dy * f, p.y = cy + dy + dx * f; break;
            default: break;
        }
    }
    if (move >= 4) (move % 2 == 0 ? t.p[(move - 4) / 2].x : t.p[(move - 4) / 2].y) += step;
    return t;
}

}  // namespace Barcode
}  // namespace AztecCore
