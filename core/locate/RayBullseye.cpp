// SPDX-License-Identifier: Apache-2.0
#include "core/locate/RayBullseye.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int rays = 96;
constexpr double stepPx = 0.5;
constexpr double kPi = 3.14159265358979323846;
// the square through the fourth crossing of every ray, in modules
constexpr double crossingRadius = 3.5;
// the rays that must cross four rings in order
constexpr double minRayShare = 0.6;
// rays next to a corner see two sides; left out of both lines
constexpr int cornerMargin = 1;
constexpr int minSidePoints = 3;
// how far (pixels) the darkest point is looked for around a centre guess
// whose rays do not show the rings
constexpr int centreSearchPx = 4;

struct Ray {
    bool crossed = false;
    double along = 0;  // pixels to the fourth crossing
    PointF point;
};

// The fourth crossing of the mid level along the ray, starting on the dark
// centre; false where the ray starts light or the runs between crossings
// differ too much to be the rings of one bullseye.
bool fourthCrossing(const Image::GrayCells& cells, PointF centre, double angle, double maxRadiusPx, double mid,
                    double& along) {
    const double dx = std::cos(angle), dy = std::sin(angle);
    const int steps = static_cast<int>(maxRadiusPx / stepPx);
    double previous = Image::bilinearSample(cells, cells.W, cells.H, centre.x, centre.y);
    if (!(previous < mid)) return false;
    bool dark = true;
    double crossings[4];
    int found = 0;
    for (int i = 1; i <= steps && found < 4; ++i) {
        const double t = i * stepPx;
        const double g = Image::bilinearSample(cells, cells.W, cells.H, centre.x + t * dx, centre.y + t * dy);
        if ((g < mid) != dark) {
            const double a = previous - mid, c = g - mid;
            const double share = a != c ? a / (a - c) : 0.5;
            crossings[found++] = t - stepPx + share * stepPx;
            dark = !dark;
        }
        previous = g;
    }
    if (found < 4) return false;
    // three runs of one module each along the ray; the first half a module
    // give or take where the centre guess lies in the centre module
    const double r1 = crossings[1] - crossings[0], r2 = crossings[2] - crossings[1], r3 = crossings[3] - crossings[2];
    const double lo = std::min({r1, r2, r3}), hi = std::max({r1, r2, r3});
    if (!(lo > 0.7) || hi > 2.0 * lo) return false;
    if (crossings[0] > 1.6 * hi) return false;
    along = crossings[3];
    return true;
}

// The total-least-squares line through the points: a point on it and its
// direction.
bool fitLine(const std::vector<PointF>& points, PointF& on, PointF& direction) {
    if (static_cast<int>(points.size()) < minSidePoints) return false;
    double mx = 0, my = 0;
    for (const PointF& p : points) mx += p.x, my += p.y;
    mx /= points.size();
    my /= points.size();
    double sxx = 0, sxy = 0, syy = 0;
    for (const PointF& p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        sxy += (p.x - mx) * (p.y - my);
        syy += (p.y - my) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    on = PointF(mx, my);
    direction = PointF(std::cos(angle), std::sin(angle));
    return std::isfinite(angle);
}

bool intersect(const PointF& p, const PointF& d, const PointF& q, const PointF& e, PointF& at) {
    const double det = d.x * e.y - d.y * e.x;
    if (!(std::fabs(det) > 1e-6)) return false;
    const double s = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / det;
    at = PointF(p.x + s * d.x, p.y + s * d.y);
    return std::isfinite(at.x) && std::isfinite(at.y);
}

int castRays(const Image::GrayCells& cells, PointF centre, double maxRadiusPx, double mid,
             std::array<Ray, rays>& found) {
    int crossed = 0;
    for (int i = 0; i < rays; ++i) {
        const double angle = 2 * kPi * i / rays;
        Ray& r = found[static_cast<size_t>(i)];
        r = Ray();
        r.crossed = fourthCrossing(cells, centre, angle, maxRadiusPx, mid, r.along);
        if (!r.crossed) continue;
        r.point = PointF(centre.x + r.along * std::cos(angle), centre.y + r.along * std::sin(angle));
        ++crossed;
    }
    return crossed;
}

}  // namespace

bool bullseyeFromRays(const Image::GrayBuf& gray, PointF centre, double maxRadiusPx, Math::Transformation& mapping) {
    if (!gray.isValid() || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !(maxRadiusPx >= 4)) return false;
    maxRadiusPx = std::min(maxRadiusPx, 2000.0);
    const Image::GrayCells cells(gray);
    // the mid level of the rings' surroundings, robust to a few extremes
    std::vector<double> levels;
    for (int i = 0; i < rays; i += 4) {
        const double angle = 2 * kPi * i / rays;
        for (double t = 0; t <= maxRadiusPx; t += 2 * stepPx)
            levels.push_back(Image::bilinearSample(cells, cells.W, cells.H, centre.x + t * std::cos(angle),
                                                   centre.y + t * std::sin(angle)));
    }
    std::sort(levels.begin(), levels.end());
    const double lo = levels[levels.size() / 10], hi = levels[levels.size() - 1 - levels.size() / 10];
    if (!(hi - lo > 16)) return false;
    const double mid = (lo + hi) / 2;
    std::array<Ray, rays> found;
    int crossed = castRays(cells, centre, maxRadiusPx, mid, found);
    if (crossed < minRayShare * rays) {
        // a centre guess off the centre module: from the darkest point near it
        PointF darkest = centre;
        double least = 1e9;
        for (int dx = -centreSearchPx; dx <= centreSearchPx; ++dx)
            for (int dy = -centreSearchPx; dy <= centreSearchPx; ++dy) {
                double sum = 0;
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j)
                        sum += Image::bilinearSample(cells, cells.W, cells.H, centre.x + dx + i, centre.y + dy + j);
                if (sum < least) least = sum, darkest = PointF(centre.x + dx, centre.y + dy);
            }
        if (darkest.x != centre.x || darkest.y != centre.y) {
            centre = darkest;
            crossed = castRays(cells, centre, maxRadiusPx, mid, found);
        }
    }
    if (crossed < minRayShare * rays) return false;
    // corners lie farthest along their rays, in opposite pairs: the
    // largest sum over opposite rays is one pair
    constexpr int half = rays / 2;
    std::array<double, half> opposite{};
    for (int i = 0; i < half; ++i) {
        const Ray &a = found[static_cast<size_t>(i)], &b = found[static_cast<size_t>(i + half)];
        opposite[static_cast<size_t>(i)] = a.crossed && b.crossed ? a.along + b.along : 0;
    }
    const auto localMax = [&](int i) {
        const double v = opposite[static_cast<size_t>(i)];
        return v > 0 && v >= opposite[static_cast<size_t>((i + 1) % half)] &&
               v >= opposite[static_cast<size_t>((i + half - 1) % half)];
    };
    int first = -1, second = -1;
    for (int i = 0; i < half; ++i)
        if (localMax(i) && (first < 0 || opposite[static_cast<size_t>(i)] > opposite[static_cast<size_t>(first)])) first = i;
    if (first < 0) return false;
    // the other pair lies farthest from the diagonal through the first
    const double ax = std::cos(2 * kPi * first / rays), ay = std::sin(2 * kPi * first / rays);
    double farthest = 0;
    for (int i = 0; i < half; ++i) {
        const Ray &a = found[static_cast<size_t>(i)], &b = found[static_cast<size_t>(i + half)];
        if (!a.crossed || !b.crossed) continue;
        const double d = std::fabs((a.point.x - centre.x) * ay - (a.point.y - centre.y) * ax) +
                         std::fabs((b.point.x - centre.x) * ay - (b.point.y - centre.y) * ax);
        if (d > farthest) farthest = d, second = i;
    }
    if (second >= 0 && std::min(std::abs(second - first), half - std::abs(second - first)) < 3) second = -1;
    if (second < 0) return false;
    // the four corner rays in angular order, and a line through each side
    std::array<int, 4> corner = {first, second, first + half, second + half};
    std::sort(corner.begin(), corner.end());
    std::array<PointF, 4> on, direction;
    for (int s = 0; s < 4; ++s) {
        const int from = corner[static_cast<size_t>(s)], to = s == 3 ? corner[0] + rays : corner[static_cast<size_t>(s + 1)];
        std::vector<PointF> points;
        for (int i = from + cornerMargin + 1; i <= to - cornerMargin - 1; ++i) {
            const Ray& r = found[static_cast<size_t>(i % rays)];
            if (r.crossed) points.push_back(r.point);
        }
        if (!fitLine(points, on[static_cast<size_t>(s)], direction[static_cast<size_t>(s)])) return false;
    }
    // side s runs from corner s to corner s + 1: corner s is where sides
    // s - 1 and s meet
    std::array<PointF, 4> corners;
    for (int s = 0; s < 4; ++s) {
        const size_t p = static_cast<size_t>((s + 3) % 4), q = static_cast<size_t>(s);
        if (!intersect(on[p], direction[p], on[q], direction[q], corners[q])) return false;
    }
    // convex, wound one way, around the centre
    double sign = 0;
    for (int s = 0; s < 4; ++s) {
        const PointF &a = corners[static_cast<size_t>(s)], &b = corners[static_cast<size_t>((s + 1) % 4)],
                     &c = corners[static_cast<size_t>((s + 2) % 4)];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (sign == 0) sign = cross;
        if (!(cross * sign > 0)) return false;
        if (std::hypot(a.x - centre.x, a.y - centre.y) > 2 * maxRadiusPx) return false;
    }
    // the parallelogram closest to the four: over seven modules perspective
    // is too slight to measure, and the corners' errors would make up one
    const double side = 2 * crossingRadius;
    const PointF &c0 = corners[0], &c1 = corners[1], &c2 = corners[2], &c3 = corners[3];
    mapping = Math::Transformation();
    mapping.a = ((c1.x - c0.x) + (c2.x - c3.x)) / (2 * side);
    mapping.d = ((c1.y - c0.y) + (c2.y - c3.y)) / (2 * side);
    mapping.b = ((c3.x - c0.x) + (c2.x - c1.x)) / (2 * side);
    mapping.e = ((c3.y - c0.y) + (c2.y - c1.y)) / (2 * side);
    mapping.c = (c0.x + c1.x + c2.x + c3.x) / 4;
    mapping.f = (c0.y + c1.y + c2.y + c3.y) / 4;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
