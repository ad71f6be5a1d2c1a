// SPDX-License-Identifier: Apache-2.0
#include "core/passes/off_centre/RingCandidates.h"
#include "core/common/Constants.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int coreRuns = 7;  // light, dark, light, dark (the centre module), light, dark, light
constexpr int thresholdReach = 12; // reduced pixels each side of the moving mean
// Line checks per frame at most: a frame of random blocks makes many row
// hits, and each costs three short line scans.
constexpr int maxChecks = 1500;

// The frame seen reduced by `f` in both directions (means of f x f pixels,
// which fit a byte as the pixels do), made where the search looks instead of
// kept: a row at a time for the row scan, pixel by pixel on the lines
// through a hit. Width and height are rounded down, so every cell read lies
// inside the frame.
class Reduced {
public:
    Reduced(const Image::GrayBuf& gray, int f)
        : width(gray.getWidth() / f), height(gray.getHeight() / f), f(f), plane(*gray.channel) {}

    const int width, height, f;

    int at(int x, int y) const {
        int sum = 0;
        for (int j = 0; j < f; ++j) {
            const unsigned char* p = rowOf(y * f + j, x * f, f);
            for (int i = 0; i < f; ++i) sum += p[i];
        }
        return sum / (f * f);
    }

    // Row y into `line` (width values); `sums` is scratch.
    void row(int y, std::vector<int>& line, std::vector<int>& sums) const {
        sums.assign(static_cast<size_t>(width), 0);
        for (int j = 0; j < f; ++j) {
            const unsigned char* p = rowOf(y * f + j, 0, width * f);
            for (int x = 0; x < width; ++x, p += f) {
                int sum = 0;
                for (int i = 0; i < f; ++i) sum += p[i];
                sums[static_cast<size_t>(x)] += sum;
            }
        }
        line.resize(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = sums[static_cast<size_t>(x)] / (f * f);
    }

private:
    const unsigned char* rowOf(int frameRow, int frameColumn, int count) const {
        return plane.runPointer(static_cast<long long>(frameRow) * plane.getStride() + frameColumn, count);
    }

    const Image::Channel32& plane;
};

struct Run {
    int start, length;
    bool dark;
    int sum;
};

// Buffers the scans reuse from line to line.
struct Scratch {
    std::vector<int> prefix, line;
    std::vector<Run> runs, lineRuns;
};

// Runs of a line of values under a moving-mean threshold, into `runs`.
void runsOf(const std::vector<int>& line, std::vector<int>& prefix, std::vector<Run>& runs) {
    const int n = static_cast<int>(line.size());
    prefix.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + line[static_cast<size_t>(i)];
    runs.clear();
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - thresholdReach), hi = std::min(n, i + thresholdReach + 1);
        const bool dark = line[static_cast<size_t>(i)] * (hi - lo) < prefix[static_cast<size_t>(hi)] - prefix[static_cast<size_t>(lo)];
        if (runs.empty() || runs.back().dark != dark) runs.push_back({i, 0, dark, 0});
        ++runs.back().length;
        runs.back().sum += line[static_cast<size_t>(i)];
    }
}

// Whether runs[k .. k + 6] look like the rings through a bullseye centre:
// light first, lengths within a pixel (or a third) of their median, and contrast.
bool ringsAt(const std::vector<Run>& runs, size_t k, bool lightCentre) {
    if (k + coreRuns > runs.size() || runs[k].dark != lightCentre) return false;
    int lengths[coreRuns];
    int darkSum = 0, darkCount = 0, lightSum = 0, lightCount = 0;
    for (int i = 0; i < coreRuns; ++i) {
        const Run& r = runs[k + static_cast<size_t>(i)];
        lengths[i] = r.length;
        (r.dark ? darkSum : lightSum) += r.sum;
        (r.dark ? darkCount : lightCount) += r.length;
    }
    int sorted[coreRuns];
    std::copy(lengths, lengths + coreRuns, sorted);
    std::nth_element(sorted, sorted + coreRuns / 2, sorted + coreRuns);
    const int median = sorted[coreRuns / 2];
    // rings are one module each: at most a pixel of quantization apart (a
    // little more for large modules), which random blocks rarely are
    const int slack = std::max(1, median / 3);
    for (const int l : lengths)
        if (l < median - slack || l > median + slack) return false;
    return lightSum / lightCount - darkSum / darkCount >= Common::kReducedRingContrast;
}

// Along the line through (x, y) in direction (dx, dy): the offset of the
// middle of the centre run when the line shows the rings with their centre
// run over (x, y); `none` otherwise.
constexpr int none = -(1 << 20);
int lineCentre(const Reduced& r, int x, int y, int dx, int dy, int reach, bool lightCentre, Scratch& s) {
    std::vector<int>& line = s.line;
    line.clear();
    int first = -reach;  // the offset of line[0]
    for (int t = -reach; t <= reach; ++t) {
        const int px = x + t * dx, py = y + t * dy;
        if (px < 0 || py < 0 || px >= r.width || py >= r.height) {
            if (line.empty()) first = t + 1;
            else break;
            continue;
        }
        line.push_back(r.at(px, py));
    }
    runsOf(line, s.prefix, s.lineRuns);
    const std::vector<Run>& runs = s.lineRuns;
    for (size_t k = 0; k + coreRuns <= runs.size(); ++k) {
        const Run& centre = runs[k + coreRuns / 2];
        const int at = -first;  // index of (x, y) in the line
        if (at < centre.start || at >= centre.start + centre.length) continue;
        if (ringsAt(runs, k, lightCentre)) return first + centre.start + centre.length / 2;
    }
    return none;
}

}  // namespace

std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit) {
    // 2 px per reduced pixel keeps rings of 3.5 px modules apart; large frames
    // are reduced further
    return findRingCandidates(gray, limit, std::max(gray.getWidth(), gray.getHeight()) > 2000 ? 4 : 2);
}

std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit, int f) {
    return findRingCandidates(gray, limit, f, false);
}

std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit, int f, bool lightToo) {
    std::vector<RingCandidate> found;
    if (!gray.isValid() || limit <= 0 || f < 1 || f > 16) return found;
    const Reduced r(gray, f);
    if (r.width < coreRuns || r.height < coreRuns) return found;
    struct Hit {
        int x, y, module, weight;
        bool lightCentre;
    };
    std::vector<Hit> hits;
    std::vector<int> line, sums;
    Scratch scratch;
    int checks = 0;
    for (int y = 0; y < r.height && checks < maxChecks; y += 2) {
        r.row(y, line, sums);
        runsOf(line, scratch.prefix, scratch.runs);
        const std::vector<Run>& runs = scratch.runs;
        for (size_t k = 0; k + coreRuns <= runs.size(); ++k) {
            const bool light = runs[k].dark;
            if ((light && !lightToo) || !ringsAt(runs, k, light)) continue;
            if (++checks > maxChecks) break;
            const Run& centre = runs[k + coreRuns / 2];
            const int x = centre.start + centre.length / 2;
            const int span = runs[k + coreRuns - 1].start + runs[k + coreRuns - 1].length - runs[k].start;
            const int dy = lineCentre(r, x, y, 0, 1, span, light, scratch);
            if (dy == none) continue;
            const int cy = y + dy;
            // every line through the centre of concentric squares shows the
            // rings; on the diagonals a point off the exact centre cuts ring
            // corners, so they weigh the hit rather than decide it
            const int weight = 1 + 2 * (lineCentre(r, x, cy, 1, 1, span, light, scratch) != none) +
                               2 * (lineCentre(r, x, cy, 1, -1, span, light, scratch) != none);
            hits.push_back({x, cy, std::max(1, span / coreRuns), weight, light});
        }
    }
    // hits of one structure lie within a few modules of each other
    std::vector<bool> used(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        if (used[i]) continue;
        long sx = 0, sy = 0;
        int n = 0;
        RingCandidate c;
        for (size_t j = i; j < hits.size(); ++j) {
            if (used[j] || hits[j].lightCentre != hits[i].lightCentre) continue;
            const int reach = 2 * hits[i].module;
            if (std::abs(hits[j].x - hits[i].x) > reach || std::abs(hits[j].y - hits[i].y) > reach) continue;
            used[j] = true;
            sx += hits[j].x;
            sy += hits[j].y;
            ++n;
            c.rows += hits[j].weight;
        }
        c.centre = Math::PointI(static_cast<int>(sx / n * f + f / 2), static_cast<int>(sy / n * f + f / 2));
        c.lightCentre = hits[i].lightCentre;
        found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(), [](const RingCandidate& a, const RingCandidate& b) { return a.rows > b.rows; });
    if (static_cast<int>(found.size()) > limit) found.resize(static_cast<size_t>(limit));
    return found;
}

}  // namespace Barcode
}  // namespace AztecCore
