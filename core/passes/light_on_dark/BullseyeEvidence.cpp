// SPDX-License-Identifier: Apache-2.0
#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/common/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int meanRadius = 20;   // moving-mean half window along a scan line
constexpr int hysteresis = 3;    // gray levels around the mean that keep the class
constexpr int rowStep = 2;       // a centre module is at least this tall
constexpr int innerRuns = 7;     // centre run and three on each side
constexpr double minRun = 2.5;   // narrower rings are left to the earlier passes
constexpr double maxRun = 60.0;
// Row hits and lines read across them, at most, per frame: a periodic
// texture hits all over every row, a frame with symbols far fewer times.
constexpr int maxRowHits = 20000;
constexpr int maxLineChecks = 400;
// Rows 2 px apart cross the centre module within a pixel of its middle, so
// the quick look across misses only where that pixel is much of a ring, or
// where a steep tilt narrows the rings across: the column's runs are read
// for rings up to this wide (modules up to 10 px, turned), not for the
// wider rings of concentric patterns that only look like a bullseye.
constexpr double maxRingForColumnRuns = 12.0;

struct Run {
    int start, length;
    bool dark;
    int sum;  // of the gray values, for the contrast
};

struct Scratch {
    std::vector<uint8_t> line;
    std::vector<Run> runs;
};

// Runs of one scan line of `n` gray values, each pixel classed against the
// mean of the window around it.
void runsOf(const std::vector<uint8_t>& line, int n, std::vector<Run>& runs) {
    runs.clear();
    if (n <= 0) return;
    const uint8_t* const v = line.data();
    int a = 0, b = std::min(n, meanRadius + 1), sum = 0;
    for (int k = 0; k < b; ++k) sum += v[k];
    Run run{0, 0, v[0] * b < sum, 0};
    bool dark = run.dark;
    const auto classify = [&](int i, int count) {
        const int value = v[i];
        if (value * count < sum - hysteresis * count) dark = true;
        else if (value * count > sum + hysteresis * count) dark = false;
        if (dark != run.dark) {
            runs.push_back(run);
            run = {i, 0, dark, 0};
        }
        ++run.length;
        run.sum += value;
    };
    // the window [i - meanRadius, i + meanRadius] clipped to the line;
    // between the ends it is whole and slides by one
    const auto clipped = [&](int i) {
        const int na = std::max(0, i - meanRadius), nb = std::min(n, i + meanRadius + 1);
        for (; b < nb; ++b) sum += v[b];
        for (; a < na; ++a) sum -= v[a];
        classify(i, b - a);
    };
    const int slideFrom = meanRadius + 1, slideTo = n - meanRadius - 1;
    int i = 0;
    for (; i < n && i < slideFrom; ++i) clipped(i);
    if (slideFrom <= slideTo) {
        for (; i <= slideTo; ++i) {
            sum += v[i + meanRadius] - v[i - meanRadius - 1];
            classify(i, 2 * meanRadius + 1);
        }
        a = i - 1 - meanRadius;
        b = i + meanRadius;
    }
    for (; i < n; ++i) clipped(i);
    runs.push_back(run);
}

// Whether runs[i - 3 .. i + 3] look like the inner rings of a bullseye
// around runs[i]; `width` receives their mean width.
// `loose`: each run may be 0.3 to 2 times the mean, as along a diagonal,
// which meets the rings at their corners where the edges blur.
bool ringsAround(const std::vector<Run>& runs, size_t i, double& width, double narrowest = minRun,
                 bool loose = false) {
    if (i < 4 || i + 4 >= runs.size()) return false;
    // the runs tile the line, so the seven lengths add up to the distance
    // from the first one's start to the start of the run after the last
    const double sum = runs[i + 4].start - runs[i - 3].start;
    width = sum / innerRuns;
    if (width < narrowest || width > maxRun) return false;
    for (size_t k = i - 3; k <= i + 3; ++k)
        if (runs[k].length < (loose ? 0.3 : 0.5) * width || runs[k].length > (loose ? 2.0 : 1.6) * width) return false;
    for (size_t k = 1; k <= 3; ++k)  // about symmetric
        if (std::abs(runs[i - k].length - runs[i + k].length) > 0.5 * width + 1) return false;
    // the rings go on outside (a full-range bullseye, or the outer dark ring of a compact one)
    return runs[i - 4].length >= 0.5 * width && runs[i + 4].length >= 0.5 * width;
}

// Whether the line through (x, y) along (dx, dy) shows rings of polarity
// `dark` around (x, y), each 0.4 to 1.7 times `width` wide on average.
// Concentric squares do along every line through their centre; the
// crossings of grid-like patterns (a symbol's reference grid) do not along
// the diagonals. Only the stretch the rings can cover is read.
bool ringsAlong(const Image::Channel32& plane, int W, int H, int x, int y, int dx, int dy, double width, bool dark,
                Scratch& s, int& centre) {
    const int reach = static_cast<int>(std::ceil(8 * 1.6 * width)) + meanRadius;
    const auto inside = [&](int k) { return x + k * dx >= 0 && x + k * dx < W && y + k * dy >= 0 && y + k * dy < H; };
    int lo = 0, hi = 0;
    while (lo < reach && inside(-lo - 1)) ++lo;
    while (hi < reach && inside(hi + 1)) ++hi;
    const int n = lo + hi + 1;
    s.line.resize(static_cast<size_t>(n));
    for (int k = -lo; k <= hi; ++k) s.line[static_cast<size_t>(k + lo)] = static_cast<uint8_t>(plane.get(x + k * dx, y + k * dy));
    runsOf(s.line, n, s.runs);
    size_t j = 0;
    while (j + 1 < s.runs.size() && s.runs[j + 1].start <= lo) ++j;
    double along = 0;
    // a diagonal step is 1.4 px, and a turned symbol widens the row's runs
    if (s.runs.empty() || s.runs[j].dark != dark || !ringsAround(s.runs, j, along, dx && dy ? 1.5 : minRun, dx && dy) ||
        along < 0.4 * width || along > 1.7 * width)
        return false;
    centre = s.runs[j].start + s.runs[j].length / 2 - lo;
    return true;
}

// The rings' contrast: the lightest dark run against the darkest light run
// (each by its mean), so that every ring stands clear of its neighbours.
int contrastOf(const std::vector<Run>& runs, size_t i) {
    double darkest = 255, lightest = 0;
    for (size_t k = i - 3; k <= i + 3; ++k) {
        const double mean = static_cast<double>(runs[k].sum) / runs[k].length;
        if (runs[k].dark) lightest = std::max(lightest, mean);
        else darkest = std::min(darkest, mean);
    }
    return static_cast<int>(darkest - lightest);
}

// Halfway between the rings' dark and light levels.
int levelBetween(const std::vector<Run>& runs, size_t i) {
    double dark = 0, light = 0;
    int nd = 0, nl = 0;
    for (size_t k = i - 3; k <= i + 3; ++k) {
        const double mean = static_cast<double>(runs[k].sum) / runs[k].length;
        if (runs[k].dark) dark += mean, ++nd;
        else light += mean, ++nl;
    }
    return static_cast<int>((dark / nd + light / nl) / 2);
}

// A quick look before the column is read: the pixels one and two rings
// above and below (x, y) alternate as the rings do.
bool alternatesAcross(const Image::Channel32& plane, int H, int x, int y, double width, bool dark, int level) {
    for (int k = -2; k <= 2; ++k) {
        if (k == 0) continue;
        const int yy = y + static_cast<int>(std::lround(k * width));
        if (yy < 0 || yy >= H) return false;
        const bool ringDark = (k % 2 == 0) == dark;
        if ((static_cast<int>(plane.get(x, yy)) < level) != ringDark) return false;
    }
    return true;
}

// The same on the column as runs, for a row that crosses the centre module
// off its middle, or a tilted symbol whose rings are narrower or wider
// across than along the row: the run holding (x, y) and three beyond it
// each way, each 0.4 to 1.8 times `width`, classed against `level`.
bool ringRunsAcross(const Image::Channel32& plane, int H, int x, int y, double width, bool dark, int level) {
    const double shortest = 0.4 * width, longest = 1.8 * width;
    const auto isDark = [&](int yy) { return static_cast<int>(plane.get(x, yy)) < level; };
    if (isDark(y) != dark) return false;
    int ends[2];  // of the centre run, above and below
    for (int side = 0; side < 2; ++side) {
        const int step = side ? 1 : -1;
        int yy = y;
        while (yy - y <= longest && y - yy <= longest && yy + step >= 0 && yy + step < H && isDark(yy + step) == dark)
            yy += step;
        ends[side] = yy;
    }
    const int centre = ends[1] - ends[0] + 1;
    if (centre < shortest || centre > longest) return false;
    int lengths[2][3];  // of the rings above and below, inside out
    for (int side = 0; side < 2; ++side) {
        const int step = side ? 1 : -1;
        int yy = ends[side] + step;
        bool ringDark = !dark;
        for (int ring = 0; ring < 3; ++ring, ringDark = !ringDark) {
            int length = 0;
            while (length <= longest && yy >= 0 && yy < H && isDark(yy) == ringDark) yy += step, ++length;
            if (length < shortest || length > longest) return false;
            lengths[side][ring] = length;
        }
        if (yy < 0 || yy >= H) return false;  // the rings go on outside
    }
    // about symmetric, as along the row: a point on a ring of a larger
    // concentric pattern sees its centre on one side only
    for (int ring = 0; ring < 3; ++ring)
        if (std::abs(lengths[0][ring] - lengths[1][ring]) > 0.5 * width + 1) return false;
    return true;
}

}  // namespace

std::vector<BullseyeCandidate> BullseyeEvidence::find(const Image::GrayBuf& frame, int maxCandidates) {
    std::vector<BullseyeCandidate> found;
    if (!frame.isValid() || maxCandidates <= 0) return found;
    const int W = frame.getWidth(), H = frame.getHeight();
    const Image::Channel32& plane = *frame.channel;
    std::vector<uint8_t> line(static_cast<size_t>(W));
    std::vector<Run> runs;
    Scratch scratch;
    int lineChecks = 0, rowHits = 0;
    for (int y = rowStep / 2; y < H && lineChecks <= maxLineChecks && rowHits <= maxRowHits; y += rowStep) {
        const unsigned char* row = plane.runPointer(static_cast<long long>(y) * plane.getStride(), W);
        std::copy(row, row + W, line.begin());
        runsOf(line, W, runs);
        for (size_t i = 4; i + 4 < runs.size(); ++i) {
            double width = 0;
            if (!ringsAround(runs, i, width)) continue;
            if (++rowHits > maxRowHits) break;
            if (contrastOf(runs, i) < Common::kBullseyeRowContrast) continue;
            const int x = runs[i].start + runs[i].length / 2;
            const bool dark = runs[i].dark;
            const int level = levelBetween(runs, i);
            if (!alternatesAcross(plane, H, x, y, width, dark, level) &&
                (width > maxRingForColumnRuns || !ringRunsAcross(plane, H, x, y, width, dark, level)))
                continue;
            // the column through the centre run, then both diagonals through
            // the centre it gives, must show the same rings
            if (++lineChecks > maxLineChecks) break;
            int dyCentre = 0, unused = 0;
            if (!ringsAlong(plane, W, H, x, y, 0, 1, width, dark, scratch, dyCentre)) continue;
            const int cy = y + dyCentre;
            if (!ringsAlong(plane, W, H, x, cy, 1, 1, width, dark, scratch, unused) ||
                !ringsAlong(plane, W, H, x, cy, 1, -1, width, dark, scratch, unused))
                continue;
            const double ring = width;
            BullseyeCandidate c;
            c.x = x;
            c.y = cy;
            c.ringWidth = ring;
            c.lightCentre = !dark;
            c.level = level;
            c.hits = 1;
            bool merged = false;
            for (BullseyeCandidate& f : found)
                if (f.lightCentre == c.lightCentre && std::abs(f.x - c.x) <= 2 * f.ringWidth &&
                    std::abs(f.y - c.y) <= 2 * f.ringWidth) {
                    ++f.hits;
                    merged = true;
                    break;
                }
            if (!merged) found.push_back(c);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const BullseyeCandidate& a, const BullseyeCandidate& b) { return a.hits > b.hits; });
    if (static_cast<int>(found.size()) > maxCandidates) found.resize(static_cast<size_t>(maxCandidates));
    return found;
}

}  // namespace Barcode
}  // namespace AztecCore
