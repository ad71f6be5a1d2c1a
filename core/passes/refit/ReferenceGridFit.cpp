// SPDX-License-Identifier: Apache-2.0
#include "core/passes/refit/ReferenceGridFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int minSide = 19, maxSide = 151;
constexpr int bullseyeRadius = 6;
// Doubles as the spacing of the reference lines and as the growth of the search window, so each
// larger window takes in the next line.
constexpr int gridPeriod = 16;
// the outermost module ring is left out: the lines do not all reach it
constexpr int edgeMargin = 2;
// Shares of a module, coarse to fine; the search multiplies them by the module size in pixels.
constexpr double stepModules[] = {0.3, 0.15, 0.07, 0.035};
constexpr int maxSweepsPerLevel = 8;

// Coordinates count modules from the symbol's centre, so they can be negative.
struct Known {
    int x, y;
    double shade;  // -1 dark, +1 light
};

std::vector<Known> knownModules(int SS) {
    const int reach = SS / 2 - edgeMargin;
    std::vector<Known> known;
    for (int x = -reach; x <= reach; ++x)
        for (int y = -reach; y <= reach; ++y) {
            // Ring number around the centre: even rings of the bullseye are dark. Ring 7, just
            // outside it, matches neither branch and is left out.
            const int d = std::max(std::abs(x), std::abs(y));
            if (d <= bullseyeRadius) {
                known.push_back({x, y, d % 2 == 0 ? -1.0 : 1.0});
            } else if (d > bullseyeRadius + 1 && (x % gridPeriod == 0 || y % gridPeriod == 0)) {
                // along a line the coordinate that runs; at crossings both are even
                const int along = x % gridPeriod == 0 ? y : x;
                // Module (16, 5) runs along y, and 5 is odd, so it is light; (16, 16) is dark
                // whichever line it is counted on.
                known.push_back({x, y, along % 2 == 0 ? -1.0 : 1.0});
            }
        }
    return known;
}

double bilinear(const Image::GrayCells& gray, double x, double y) {
    return Image::bilinearSample(gray, gray.W, gray.H, x, y);
}

// Correlation of the samples with the known shades, over the modules up to
// `window` from the centre.
double score(const Image::GrayCells& gray, int SS, const SymbolCorners& c, const std::vector<Known>& known, int window) {
    const double R = SS / 2;
    const Math::Transformation t = Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-R, -R), PointF(R, -R), PointF(R, R), PointF(-R, R), c.p[0], c.p[1], c.p[2], c.p[3]);
    double sum = 0, sum2 = 0, cross = 0, shades = 0;
    int n = 0;
    for (const Known& k : known) {
        if (std::max(std::abs(k.x), std::abs(k.y)) > window) continue;
        const PointF m(k.x, k.y);
        PointF p;
        t.transform(&m, &p);
        const double s = bilinear(gray, p.x, p.y);
        sum += s;
        sum2 += s * s;
        cross += s * k.shade;
        shades += k.shade;
        ++n;
    }
    if (n == 0) return -1;
    const double meanS = sum / n, meanT = shades / n;
    // Shades are -1 or +1, so their mean square is 1.
    const double varS = sum2 / n - meanS * meanS, varT = 1 - meanT * meanT;
    // A flat image has no variance to divide by; -1 is the lowest correlation, so such a trial
    // cannot win.
    if (!(varS > 1e-6) || !(varT > 1e-6)) return -1;
    return (cross / n - meanS * meanT) / std::sqrt(varS * varT);
}

}  // namespace

bool fitToReferenceGrid(const Image::GrayBuf& gray, int SS, const SymbolCorners& start, SymbolCorners& fitted) {
    if (SS < minSide || SS > maxSide || !gray.isValid()) return false;
    for (const PointF& p : start.p)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e7 || std::fabs(p.y) > 1e7) return false;
    // Opposite corner modules lie SS - 1 modules apart in x and in y: with SS = 101 and corners
    // 400 pixels apart each way, a module is 4 pixels.
    const double modulePx =
        std::hypot(start.p[2].x - start.p[0].x, start.p[2].y - start.p[0].y) / (std::sqrt(2.0) * (SS - 1));
    if (!(modulePx > 0.5)) return false;
    const std::vector<Known> known = knownModules(SS);
    const Image::GrayCells cells(gray);
    const int reach = SS / 2 - edgeMargin;
    SymbolCorners best = start;
    // out to each reference line in turn (and two modules past it), then the edge
    for (int window = gridPeriod + 2;; window += gridPeriod) {
        // For SS = 101 reach is 48, so the windows are 18, 34 and 48.
        window = std::min(window, reach);
        // Measured to the window's corner, not the symbol's, so that scaling and turning shift the
        // modules being scored by about one step.
        const double halfDiagonal = modulePx * window * std::sqrt(2.0);
        // Scored afresh because a larger window compares more modules, which makes the previous
        // window's score no yardstick.
        double bestScore = score(cells, SS, best, known, window);
        for (const double stepM : stepModules) {
            const double step = stepM * modulePx;
            for (int sweep = 0; sweep < maxSweepsPerLevel; ++sweep) {
                bool improved = false;
                // the corners alone only once the window reaches the edge
                const int moves = window >= reach ? 12 : 4;
                for (int move = 0; move < moves; ++move)
                    for (const double dir : {1.0, -1.0}) {
                        const double size = move >= 4 ? step * reach / window : step;
                        const SymbolCorners trial = movedCorners(best, move, dir * size, halfDiagonal);
                        const double s = score(cells, SS, trial, known, window);
                        // An improvement is kept at once, so later moves build on it and the
                        // opposite direction is not tried.
                        if (s > bestScore) {
                            bestScore = s;
                            best = trial;
                            improved = true;
                            break;
                        }
                    }
                if (!improved) break;
            }
        }
        if (window >= reach) break;
    }
    // Without any improvement this equals `start`; true means the search ran, not that the match
    // is good.
    fitted = best;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
