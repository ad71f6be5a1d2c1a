// SPDX-License-Identifier: Apache-2.0
#include "core/passes/thermal_print/DottedBullseye.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common/Constants.h"
#include "core/passes/thermal_print/BestFirst.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

using Common::kPi;
constexpr int coarseRadius = 2;  // rings of the coarse search: centre, light, dark
constexpr int fineRadius = 4;    // every ring a compact and a full-range bullseye share
constexpr double coarseAngleStep = 6.0 * kPi / 180;  // tolerated by two rings
constexpr double scaleStep = 1.08;
constexpr double minScale = 0.75, maxScale = 1.35;
constexpr double reach = 1.5;  // modules around the start point
constexpr int seeds = 6;       // coarse fits refined

struct Pose {
    double cx, cy, ux, uy, vx, vy;
    PointF at(int i, int j) const { return PointF(cx + i * ux + j * vx, cy + i * uy + j * vy); }
};

int sample(const Image::GrayBuf& img, const PointF& p) {
    if (!(p.x >= 0 && p.y >= 0 && p.x < img.getWidth() && p.y < img.getHeight())) return 255;
    return static_cast<int>(img.get(static_cast<int>(p.x), static_cast<int>(p.y)));
}

// Means of the light rings (odd distance) and the dark ones (even) within `radius`.
void ringMeans(const Image::GrayBuf& img, const Pose& q, int radius, double& light, double& dark) {
    int sl = 0, sd = 0, nl = 0, nd = 0;
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i) {
            const int v = sample(img, q.at(i, j));
            if (std::max(std::abs(i), std::abs(j)) % 2) sl += v, ++nl;
            else sd += v, ++nd;
        }
    light = static_cast<double>(sl) / nl;
    dark = static_cast<double>(sd) / nd;
}

double score(const Image::GrayBuf& img, const Pose& q, int radius) {
    double light = 0, dark = 0;
    ringMeans(img, q, radius, light, dark);
    return light - dark;
}

// Mean of the ring at Chebyshev distance r.
double ringMean(const Image::GrayBuf& img, const Pose& q, int r) {
    int sum = 0, n = 0;
    for (int k = -r; k < r; ++k) {
        sum += sample(img, q.at(k, -r)) + sample(img, q.at(r, k)) + sample(img, q.at(-k, r)) + sample(img, q.at(-r, -k));
        n += 4;
    }
    return static_cast<double>(sum) / n;
}

Pose similarity(double cx, double cy, double m, double angle) {
    const double c = m * std::cos(angle), s = m * std::sin(angle);
    return Pose{cx, cy, c, s, -s, c};
}

// Coordinate descent: each parameter in turn moves by its step while the
// score grows; the steps halve until they are small.
void refine(const Image::GrayBuf& img, Pose& q, double& best, double module) {
    double step = module / 4;
    for (int round = 0; round < 4; ++round, step /= 2) {
        bool moved = true;
        for (int guard = 0; moved && guard < 20; ++guard) {
            moved = false;
            double* params[] = {&q.cx, &q.cy, &q.ux, &q.uy, &q.vx, &q.vy};
            for (int k = 0; k < 6; ++k) {
                // the module vectors move by a fraction of the step, the centre by all of it
                const double d = k < 2 ? step : step / 4;
                for (const double sign : {1.0, -1.0}) {
                    const double kept = *params[k];
                    *params[k] = kept + sign * d;
                    const double s = score(img, q, fineRadius);
                    if (s > best) {
                        best = s;
                        moved = true;
                        break;
                    }
                    *params[k] = kept;
                }
            }
        }
    }
}

// The darkness-weighted centre of the dot near `p`, within `radius` px; false
// where the window holds too little darkness for a dot (one left out).
bool dotCentre(const Image::GrayBuf& img, const PointF& p, double radius, double light, double dark,
               PointF& centre) {
    const int x0 = static_cast<int>(std::floor(p.x - radius)), x1 = static_cast<int>(std::floor(p.x + radius));
    const int y0 = static_cast<int>(std::floor(p.y - radius)), y1 = static_cast<int>(std::floor(p.y + radius));
    double sw = 0, sx = 0, sy = 0;
    int pixels = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double w = light - sample(img, PointF(x, y));
            ++pixels;
            if (w <= 0) continue;
            sw += w;
            sx += w * (x + 0.5);
            sy += w * (y + 0.5);
        }
    // a dot darkens at least a quarter of the window by half the contrast
    if (pixels == 0 || sw < 0.125 * pixels * (light - dark)) return false;
    centre = PointF(sx / sw, sy / sw);
    return true;
}

// Least squares of centre, u and v to the dot centres of the dark rings
// (0, 2, 4 and, for a full-range bullseye, 6); dots left out do not count.
void fitToDots(const Image::GrayBuf& img, Pose& q, bool fullRange, double light, double dark) {
    const int outer = fullRange ? 6 : 4;
    for (int pass = 0; pass < 2; ++pass) {
        // normal equations of x = cx + i ux + j vx (and the same for y)
        double a[3][3] = {}, bx[3] = {}, by[3] = {};
        int n = 0;
        const double radius = 0.4 * std::sqrt(std::fabs(q.ux * q.vy - q.uy * q.vx));
        for (int j = -outer; j <= outer; ++j)
            for (int i = -outer; i <= outer; ++i) {
                if (std::max(std::abs(i), std::abs(j)) % 2) continue;
                PointF c;
                // pixels lighter than three quarters of the way to the light rings weigh nothing
                if (!dotCentre(img, q.at(i, j), radius, dark + 0.75 * (light - dark), dark, c)) continue;
                const double f[3] = {1.0, static_cast<double>(i), static_cast<double>(j)};
                for (int r = 0; r < 3; ++r) {
                    for (int k = 0; k < 3; ++k) a[r][k] += f[r] * f[k];
                    bx[r] += f[r] * c.x;
                    by[r] += f[r] * c.y;
                }
                ++n;
            }
        if (n < 12) return;
        // Cramer's rule on the symmetric 3 x 3 system
        const auto det3 = [](const double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double d = det3(a);
        if (!(std::fabs(d) > 1e-9)) return;
        double sol[2][3];
        for (int axis = 0; axis < 2; ++axis) {
            const double* b = axis == 0 ? bx : by;
            for (int col = 0; col < 3; ++col) {
                double m[3][3];
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k) m[r][k] = k == col ? b[r] : a[r][k];
                sol[axis][col] = det3(m) / d;
            }
        }
        q = Pose{sol[0][0], sol[1][0], sol[0][1], sol[1][1], sol[0][2], sol[1][2]};
    }
}

}  // namespace

bool fitDottedBullseye(const Image::GrayBuf& smoothed, PointF start, double moduleGuess, int minContrast,
                       DottedBullseyeFit& fit) {
    if (!smoothed.isValid() || !(moduleGuess >= 1.0) || !std::isfinite(start.x) || !std::isfinite(start.y))
        return false;
    // a coarse fit is its score and its place in the scan below, from which
    // its pose follows again
    struct Seed {
        double score;
        size_t index;
    };
    const double step = std::max(1.0, moduleGuess / 3);
    const int offsets = static_cast<int>(std::ceil(reach * moduleGuess / step));
    const size_t side = static_cast<size_t>(2 * offsets + 1);
    std::vector<double> scales, angles;
    for (double m = minScale * moduleGuess; m <= maxScale * moduleGuess; m *= scaleStep) scales.push_back(m);
    for (double a = 0; a < kPi / 2; a += coarseAngleStep) angles.push_back(a);
    const auto poseOf = [&](size_t index) {
        const int dx = static_cast<int>(index % side) - offsets, dy = static_cast<int>(index / side % side) - offsets;
        const size_t turn = index / (side * side);
        return similarity(start.x + dx * step, start.y + dy * step, scales[turn / angles.size()],
                          angles[turn % angles.size()]);
    };
    const size_t count = scales.size() * angles.size() * side * side;
    // the seeds a partial sort of all of them (some 15,000) puts first,
    // without holding them all
    BestFirst<Seed, bool (*)(const Seed&, const Seed&)> found(
        seeds, [](const Seed& a, const Seed& b) { return a.score > b.score; });
    for (size_t index = 0; index < count; ++index) found.add({score(smoothed, poseOf(index), coarseRadius), index});
    double best = -1e9;
    Pose bestPose{};
    for (const Seed& seed : found.take()) {
        Pose q = poseOf(seed.index);
        double s = score(smoothed, q, fineRadius);
        refine(smoothed, q, s, std::hypot(q.ux, q.uy));
        if (s > best) {
            best = s;
            bestPose = q;
        }
    }
    if (!(best >= minContrast)) return false;
    double light = 0, dark = 0;
    ringMeans(smoothed, bestPose, fineRadius, light, dark);
    const double middle = (light + dark) / 2;
    const bool fullRange = ringMean(smoothed, bestPose, 5) > middle && ringMean(smoothed, bestPose, 6) < middle;
    fitToDots(smoothed, bestPose, fullRange, light, dark);
    fit.centre = PointF(bestPose.cx, bestPose.cy);
    fit.u = PointF(bestPose.ux, bestPose.uy);
    fit.v = PointF(bestPose.vx, bestPose.vy);
    fit.contrast = best;
    fit.fullRange = fullRange;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
