// SPDX-License-Identifier: Apache-2.0
#include "core/passes/blur/BullseyeFit.h"

#include <algorithm>
#include <cmath>

#include "core/common/Constants.h"
#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int radius = 4;  // the rings common to both kinds
using Common::kPi;
constexpr double minModulePx = 2.0;
// the coarse search over module sizes and turns reads only the module
// centres along the axes and diagonals; the full pattern refines from there
constexpr double scaleRatio = 1.06;
constexpr double angleStepDeg = 6.0;  // over a quarter turn
// below this on the rays the full pattern is not tried (empty frames stop here)
constexpr double minRayCorrelation = 0.6;
// the fine search: steps in modules for the centre, relative for the axes
constexpr double fineSteps[] = {0.2, 0.1, 0.05, 0.025};
constexpr int maxSweeps = 8;

// Bilinear gray level; points outside the frame take the nearest border pixel.
double bilinear(const Image::GrayCells& gray, double x, double y) {
    return Image::bilinearSample(gray, gray.W, gray.H, x, y);
}

BullseyeMapping square(PointF centre, double modulePx, double angle) {
    BullseyeMapping m;
    m.centre = centre;
    m.u = PointF(modulePx * std::cos(angle), modulePx * std::sin(angle));
    m.v = PointF(-modulePx * std::sin(angle), modulePx * std::cos(angle));
    return m;
}

// Pearson correlation of the samples with the pattern +1 light, -1 dark;
// `rays`: only the modules on the axes and diagonals.
double correlationOf(const Image::GrayBuf& image, const BullseyeMapping& m, bool rays) {
    if (!image.isValid()) return 0;  // every sample the same
    const Image::GrayCells gray(image);
    double sum = 0, sum2 = 0, cross = 0, patternSum = 0;
    int n = 0;
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            if (rays && i != 0 && j != 0 && std::abs(i) != std::abs(j)) continue;
            const PointF p = m.at(i, j);
            const double s = bilinear(gray, p.x, p.y);
            const double t = std::max(std::abs(i), std::abs(j)) % 2 == 0 ? -1.0 : 1.0;
            sum += s;
            sum2 += s * s;
            cross += s * t;
            patternSum += t;
            ++n;
        }
    const double meanS = sum / n, meanT = patternSum / n;
    const double varS = sum2 / n - meanS * meanS, varT = 1 - meanT * meanT;
    if (!(varS > 1e-6)) return 0;
    return (cross / n - meanS * meanT) / std::sqrt(varS * varT);
}

}  // namespace

double bullseyeCorrelation(const Image::GrayBuf& gray, const BullseyeMapping& m) {
    return correlationOf(gray, m, false);
}

bool fitBullseye(const Image::GrayBuf& gray, PointF guess, double maxModulePx, BullseyeMapping& out) {
    if (!gray.isValid() || !std::isfinite(guess.x) || !std::isfinite(guess.y) || !(maxModulePx >= minModulePx))
        return false;
    maxModulePx = std::min(maxModulePx, 1000.0);
    BullseyeMapping best;
    best.correlation = -2;
    double bestAngle = 0, bestPx = minModulePx;
    for (double p = minModulePx; p <= maxModulePx; p *= scaleRatio)
        for (double a = 0; a < 90; a += angleStepDeg) {
            BullseyeMapping m = square(guess, p, a * kPi / 180);
            m.correlation = correlationOf(gray, m, true);
            if (m.correlation > best.correlation) best = m, bestAngle = a, bestPx = p;
        }
    if (!(best.correlation >= minRayCorrelation)) {
        out = best;
        return false;
    }
    // the whole pattern, between the coarse steps around the best
    const auto around = [&](PointF centre) {
        const double a0 = bestAngle, p0 = bestPx;
        for (double p = p0 / scaleRatio; p <= p0 * scaleRatio * 1.001; p *= 1.015)
            for (double a = a0 - angleStepDeg; a <= a0 + angleStepDeg; a += angleStepDeg / 3) {
                BullseyeMapping m = square(centre, p, a * kPi / 180);
                m.correlation = bullseyeCorrelation(gray, m);
                if (m.correlation > best.correlation) best = m, bestAngle = a, bestPx = p;
            }
    };
    best.correlation = bullseyeCorrelation(gray, best);
    around(guess);
    // the guess may be a module or two off: the centre on a half-module
    // lattice, then the size and turn again from there
    {
        const BullseyeMapping start = best;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                BullseyeMapping m = start;
                m.centre = start.at(i * 0.5, j * 0.5);
                m.correlation = bullseyeCorrelation(gray, m);
                if (m.correlation > best.correlation) best = m;
            }
        if (best.centre.x != start.centre.x || best.centre.y != start.centre.y) around(best.centre);
    }
    // fine: the centre, then each axis vector's length and direction alone
    // (an affine mapping, which holds over the small bullseye)
    for (const double step : fineSteps) {
        for (int sweep = 0; sweep < maxSweeps; ++sweep) {
            bool moved = false;
            for (int move = 0; move < 6; ++move)
                for (const double dir : {1.0, -1.0}) {
                    BullseyeMapping m = best;
                    const double d = dir * step;
                    switch (move) {
                        case 0: m.centre = best.at(d, 0); break;
                        case 1: m.centre = best.at(0, d); break;
                        case 2: m.u = PointF(best.u.x * (1 + d / radius), best.u.y * (1 + d / radius)); break;
                        case 3: m.v = PointF(best.v.x * (1 + d / radius), best.v.y * (1 + d / radius)); break;
                        case 4: m.u = PointF(best.u.x - best.u.y * d / radius, best.u.y + best.u.x * d / radius); break;
                        default: m.v = PointF(best.v.x - best.v.y * d / radius, best.v.y + best.v.x * d / radius); break;
                    }
                    m.correlation = bullseyeCorrelation(gray, m);
                    if (m.correlation > best.correlation) {
                        best = m;
                        moved = true;
                        break;
                    }
                }
            if (!moved) break;
        }
    }
    out = best;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
