// SPDX-License-Identifier: Apache-2.0
#include "core/passes/small_modules/SmallBullseye.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/common/Constants.h"
#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int meanRadius = 8;  // four small modules each way: rings average out
constexpr int hysteresis = 2;  // gray levels around the mean that keep the class
constexpr double minRing = 1.4;
// 3 px modules turned by 45 degrees cross a row in 4.2 px
constexpr double maxRing = 4.6;
// a periodic texture matches all over every row; a symbol a few dozen times
constexpr int maxRowHits = 2000;
constexpr int maxColumnChecks = 200;
// candidates whose centre is refined and ranked by their symmetry
constexpr int maxRefined = 12;

struct Run {
    int start, length;
    bool dark;
    int sum;
};

// Runs of `v[0 .. n)`, each value classed against the mean of the window
// around it (clipped at the ends).
void runsOf(const std::vector<int>& v, std::vector<Run>& runs) {
    runs.clear();
    const int n = static_cast<int>(v.size());
    if (n == 0) return;
    std::vector<int> prefix(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + v[static_cast<size_t>(i)];
    bool dark = false;
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - meanRadius), b = std::min(n, i + meanRadius + 1), count = b - a;
        const int sum = prefix[static_cast<size_t>(b)] - prefix[static_cast<size_t>(a)];
        const int value = v[static_cast<size_t>(i)] * count;
        if (i == 0) dark = value < sum;
        else if (value < sum - hysteresis * count) dark = true;
        else if (value > sum + hysteresis * count) dark = false;
        if (runs.empty() || runs.back().dark != dark) runs.push_back({i, 0, dark, 0});
        ++runs.back().length;
        runs.back().sum += v[static_cast<size_t>(i)];
    }
}

// Whether runs[i - 3 .. i + 3] around the dark runs[i] look like the inner
// rings of a bullseye (the rings at four modules may merge with dark data
// outside, so runs[i -+ 4] need only be wide enough). Out: the mean ring
// width and the middle of the seven runs, in line coordinates.
bool ringsAround(const std::vector<Run>& runs, size_t i, double& width, double& middle) {
    if (i < 4 || i + 4 >= runs.size() || !runs[i].dark) return false;
    const int from = runs[i - 3].start, to = runs[i + 3].start + runs[i + 3].length;
    width = (to - from) / 7.0;
    if (width < minRing || width > maxRing) return false;
    for (size_t k = i - 3; k <= i + 3; ++k)
        if (runs[k].length < 0.4 * width || runs[k].length > 1.8 * width) return false;
    for (size_t k = 1; k <= 3; ++k)
        if (std::abs(runs[i - k].length - runs[i + k].length) > 0.5 * width + 1) return false;
    if (runs[i - 4].length < 0.4 * width || runs[i + 4].length < 0.4 * width) return false;
    double dark = 0, light = 0;
    for (size_t k = i - 3; k <= i + 3; ++k) {
        const double mean = static_cast<double>(runs[k].sum) / runs[k].length;
        if (runs[k].dark) dark = std::max(dark, mean);
        else light = light == 0 ? mean : std::min(light, mean);
    }
    if (light - dark < Common::kSmallBullseyeRowContrast) return false;
    middle = (from + to) / 2.0;
    return true;
}

// The run of `runs` that covers line position `at`.
size_t runAt(const std::vector<Run>& runs, int at) {
    size_t j = 0;
    while (j + 1 < runs.size() && runs[j + 1].start <= at) ++j;
    return j;
}

struct Symmetry {
    double difference = 0;  // summed squares of opposite samples' differences
    double spread = 0;      // summed squares of the samples' deviations from their mean
    // 0 for point symmetry, about 1 for gray levels unrelated to their opposite ones
    double asymmetry() const { return spread > 0 ? difference / spread : 1.0; }
};

// How far the gray levels around `c` are from point symmetry (the
// bullseye is symmetric about its centre at any turn, data around it is
// not), over opposite samples in a disc of `radius` px.
Symmetry symmetryAt(const Image::GrayCells& gray, double cx, double cy, int radius) {
    const int W = gray.W, H = gray.H;
    Symmetry s;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int dy = 0; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            if ((dy == 0 && dx <= 0) || dx * dx + dy * dy > radius * radius) continue;
            const double a = Image::bilinearSample(gray, W, H, cx + dx, cy + dy);
            const double b = Image::bilinearSample(gray, W, H, cx - dx, cy - dy);
            s.difference += (a - b) * (a - b);
            sum += a + b;
            sum2 += a * a + b * b;
            n += 2;
        }
    if (n > 0) s.spread = sum2 - sum * sum / n;
    return s;
}

// The centre moved to where the disc around it is most nearly symmetric,
// within one and a half rings: the row and column runs leave it a pixel or
// two off on turned symbols, more than the gray-level fit starts from.
Math::PointF symmetricCentre(const Image::GrayCells& gray, Math::PointF c, double ring, double& asymmetry) {
    // within the inner rings at any turn (a row meets them up to 1.4 times a module wide)
    const int radius = std::max(3, static_cast<int>(3.2 * ring));
    const double reach = 1.5 * ring;
    double best = symmetryAt(gray, c.x, c.y, radius).difference;
    Math::PointF at = c;
    for (const double step : {1.0, 0.5, 0.25}) {
        const Math::PointF from = at;
        const double span = step == 1.0 ? reach : 2 * step;
        const int n = static_cast<int>(span / step);
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j) {
                const Math::PointF p(from.x + i * step, from.y + j * step);
                if (std::abs(p.x - c.x) > reach || std::abs(p.y - c.y) > reach) continue;
                const double a = symmetryAt(gray, p.x, p.y, radius).difference;
                if (a < best) best = a, at = p;
            }
    }
    asymmetry = symmetryAt(gray, at.x, at.y, radius).asymmetry();
    return at;
}

struct Found {
    double sumX = 0, sumY = 0, sumRing = 0;
    int hits = 0;
};

}  // namespace

std::vector<SmallBullseyeCandidate> findSmallBullseyes(const Image::GrayBuf& gray, Math::PointI around, int reach,
                                                       int limit) {
    std::vector<SmallBullseyeCandidate> out;
    if (!gray.isValid() || limit <= 0 || reach < 0) return out;
    const int W = gray.getWidth(), H = gray.getHeight();
    const Image::Channel32& plane = *gray.channel;
    // the seven runs and the mean's window beyond the centre's reach
    const int pad = static_cast<int>(std::ceil(4.5 * maxRing)) + meanRadius;
    const int x0 = std::max(0, around.x - reach - pad), x1 = std::min(W - 1, around.x + reach + pad);
    const int y0 = std::max(0, around.y - reach), y1 = std::min(H - 1, around.y + reach);
    if (x0 > x1 || y0 > y1) return out;
    std::vector<int> line;
    std::vector<Run> runs, column;
    std::vector<Found> found;
    int rowHits = 0, columnChecks = 0;
    for (int y = y0; y <= y1 && rowHits <= maxRowHits && columnChecks <= maxColumnChecks; ++y) {
        line.clear();
        for (int x = x0; x <= x1; ++x) line.push_back(static_cast<int>(plane.get(x, y)));
        runsOf(line, runs);
        for (size_t i = 4; i + 4 < runs.size(); ++i) {
            double width = 0, middle = 0;
            if (!ringsAround(runs, i, width, middle)) continue;
            if (++rowHits > maxRowHits) break;
            const double cx = x0 + middle;
            if (std::abs(cx - around.x) > reach) continue;
            if (++columnChecks > maxColumnChecks) break;
            // the column through the middle must show the same rings around this row
            const int x = static_cast<int>(cx);
            const int c0 = std::max(0, y - pad), c1 = std::min(H - 1, y + pad);
            line.clear();
            for (int yy = c0; yy <= c1; ++yy) line.push_back(static_cast<int>(plane.get(x, yy)));
            runsOf(line, column);
            double along = 0, across = 0;
            if (!ringsAround(column, runAt(column, y - c0), along, across) || along < 0.6 * width ||
                along > 1.6 * width)
                continue;
            const double cy = c0 + across;
            if (std::abs(cy - y) > width) continue;
            const double ring = (width + along) / 2;
            bool merged = false;
            for (Found& f : found) {
                if (std::abs(f.sumX / f.hits - cx) <= 1.5 * ring && std::abs(f.sumY / f.hits - cy) <= 1.5 * ring) {
                    f.sumX += cx, f.sumY += cy, f.sumRing += ring, ++f.hits;
                    merged = true;
                    break;
                }
            }
            if (!merged) found.push_back({cx, cy, ring, 1});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.hits > b.hits; });
    for (const Found& f : found) {
        if (static_cast<int>(out.size()) >= maxRefined) break;
        SmallBullseyeCandidate c;
        c.ringPx = f.sumRing / f.hits;
        c.centre = symmetricCentre(Image::GrayCells(gray), Math::PointF(f.sumX / f.hits, f.sumY / f.hits), c.ringPx, c.asymmetry);
        c.hits = f.hits;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const SmallBullseyeCandidate& a, const SmallBullseyeCandidate& b) {
        return a.asymmetry < b.asymmetry;
    });
    if (static_cast<int>(out.size()) > limit) out.resize(static_cast<size_t>(limit));
    return out;
}

}  // namespace Barcode
}  // namespace AztecCore
