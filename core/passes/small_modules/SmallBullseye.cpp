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
// The whole frame is searched a band of rows at a time, each band with the
// hits and checks of a window of the centre search's area at 640 px wide.
constexpr int bandRows = 32;
constexpr int maxBandRowHits = 600;
constexpr int maxBandColumnChecks = 60;

// The seven runs and the mean's window beyond a centre.
int rowPad() { return static_cast<int>(std::ceil(4.5 * maxRing)) + meanRadius; }

struct Run {
    int start, length;
    bool dark;
    int sum;
};

// Runs of `v[0 .. n)`, each value classed against the mean of the window
// around it (clipped at the ends), the window's sum kept as it slides.
template <class Value>
void runsOf(const Value* v, int n, std::vector<Run>& runs) {
    runs.clear();
    if (n <= 0) return;
    int a = 0, b = 0, sum = 0;
    bool dark = false;
    Run run{0, 0, false, 0};
    const auto classify = [&](int i, int count) {
        const int value = static_cast<int>(v[i]) * count;
        // without branches: textured rows change class at random
        const bool below = value < sum - hysteresis * count, above = value > sum + hysteresis * count;
        dark = below || (dark && !above);
        if (dark != run.dark) {
            runs.push_back(run);
            run = {i, 0, dark, 0};
        }
        ++run.length;
        run.sum += static_cast<int>(v[i]);
    };
    const auto clipped = [&](int i) {
        for (const int end = std::min(n, i + meanRadius + 1); b < end; ++b) sum += v[b];
        for (; a < i - meanRadius; ++a) sum -= v[a];
        if (i == 0) dark = run.dark = static_cast<int>(v[0]) * (b - a) < sum;
        classify(i, b - a);
    };
    // between the ends the window is whole and slides by one
    const int slideFrom = meanRadius + 1, slideTo = n - meanRadius - 1;
    int i = 0;
    for (; i < n && i < slideFrom; ++i) clipped(i);
    if (slideFrom <= slideTo) {
        for (; i <= slideTo; ++i) {
            sum += static_cast<int>(v[i + meanRadius]) - static_cast<int>(v[i - meanRadius - 1]);
            classify(i, 2 * meanRadius + 1);
        }
        a = i - 1 - meanRadius;
        b = i + meanRadius;
    }
    for (; i < n; ++i) clipped(i);
    runs.push_back(run);
}

void runsOf(const std::vector<int>& v, std::vector<Run>& runs) { runsOf(v.data(), static_cast<int>(v.size()), runs); }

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

// A quick look before the column is read: one ring above and below (x, y)
// lighter than the centre and than two rings away, on the column through x
// (rows interpolated): most row hits of texture and of a symbol's data stop
// here.
bool alternatesAcross(const Image::Channel32& plane, int H, int x, int y, double width) {
    const auto at = [&](double yy) {
        const double p = std::clamp(yy, 0.0, H - 1.0);
        const int a = static_cast<int>(p), b = std::min(a + 1, H - 1);
        return plane.get(x, a) + (p - a) * (static_cast<double>(plane.get(x, b)) - plane.get(x, a));
    };
    const double light = std::min(at(y - width), at(y + width));
    const double dark = std::max({at(y), at(y - 2 * width), at(y + 2 * width)});
    return light > dark;
}

// Every row of [x0, x1] x [y0, y1] whose runs show the rings and whose
// column through their middle shows them too, merged into `found`; only
// centres within `reach` px of `around` in x count. At most `maxHits` row
// hits and `maxChecks` column checks; with `quickLook`, only row hits that
// pass alternatesAcross are checked.
void scanRows(const Image::GrayBuf& gray, int x0, int x1, int y0, int y1, Math::PointI around, int reach,
              int maxHits, int maxChecks, std::vector<Found>& found, bool quickLook = false) {
    const int H = gray.getHeight();
    const Image::Channel32& plane = *gray.channel;
    const int pad = rowPad();
    std::vector<int> line;
    std::vector<Run> runs, column;
    int rowHits = 0, columnChecks = 0;
    for (int y = y0; y <= y1 && rowHits <= maxHits && columnChecks <= maxChecks; ++y) {
        runsOf(plane.runPointer(static_cast<long long>(y) * plane.getStride() + x0, x1 - x0 + 1), x1 - x0 + 1, runs);
        for (size_t i = 4; i + 4 < runs.size(); ++i) {
            double width = 0, middle = 0;
            if (!ringsAround(runs, i, width, middle)) continue;
            if (++rowHits > maxHits) break;
            const double cx = x0 + middle;
            if (std::abs(cx - around.x) > reach) continue;
            if (quickLook && !alternatesAcross(plane, H, static_cast<int>(cx), y, width)) continue;
            if (++columnChecks > maxChecks) break;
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
}

// The `limit` likeliest of `found`: the most hits refined, the most symmetric first.
std::vector<SmallBullseyeCandidate> refined(const Image::GrayBuf& gray, std::vector<Found>& found, int limit,
                                            int maxRefined) {
    std::vector<SmallBullseyeCandidate> out;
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

}  // namespace

std::vector<SmallBullseyeCandidate> findSmallBullseyes(const Image::GrayBuf& gray, Math::PointI around, int reach,
                                                       int limit) {
    if (!gray.isValid() || limit <= 0 || reach < 0) return {};
    const int W = gray.getWidth(), H = gray.getHeight();
    // the seven runs and the mean's window beyond the centre's reach
    const int pad = rowPad();
    const int x0 = std::max(0, around.x - reach - pad), x1 = std::min(W - 1, around.x + reach + pad);
    const int y0 = std::max(0, around.y - reach), y1 = std::min(H - 1, around.y + reach);
    if (x0 > x1 || y0 > y1) return {};
    std::vector<Found> found;
    scanRows(gray, x0, x1, y0, y1, around, reach, maxRowHits, maxColumnChecks, found);
    return refined(gray, found, limit, maxRefined);
}

std::vector<SmallBullseyeCandidate> findSmallBullseyesInFrame(const Image::GrayBuf& gray, int limit, int refine) {
    if (!gray.isValid() || limit <= 0 || refine <= 0) return {};
    const int W = gray.getWidth(), H = gray.getHeight();
    std::vector<Found> found;
    // each band of rows its own hits and checks, so that texture in one part
    // of the frame leaves the rest searched
    for (int y0 = 0; y0 < H; y0 += bandRows)
        scanRows(gray, 0, W - 1, y0, std::min(H - 1, y0 + bandRows - 1), Math::PointI(W / 2, 0), W, maxBandRowHits,
                 maxBandColumnChecks, found, true);
    return refined(gray, found, limit, refine);
}

}  // namespace Barcode
}  // namespace AztecCore
