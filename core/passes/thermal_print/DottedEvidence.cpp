// SPDX-License-Identifier: Apache-2.0
#include "core/passes/thermal_print/DottedEvidence.h"
#include "core/common/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int meanRadius = 24;  // moving-mean half window along a line
constexpr int margin = 4;       // gray levels below the mean that make a pixel dark
constexpr int rowStep = 2;
constexpr double minModule = 2.5, maxModule = 40.0;
constexpr int maxChecks = 3000;  // columns checked per image, at most: texture hits everywhere
constexpr size_t maxLooked = 400;  // candidates, most hits first, whose rings get a first look in two dimensions
constexpr size_t maxScored = 48;   // candidates, most hits first, whose poses are searched
constexpr size_t maxLookedBest = 16;  // of those given a first look, the best, whose poses are searched
constexpr double minAgreement = 0.88;  // of the 81 modules: up to 9 wrong (dots left out, a tint line)
// Tolerant line tests allow a pixel of rounding on modules of these sizes,
// where a fraction of a module is less than a pixel: below them the
// small-module pass reads solid symbols these tests would take from it,
// above them the rounding only lets texture through.
constexpr double roundedFrom = 2.8, roundedTo = 5.0;

// Dark flags of n gray values, each against the mean of the window around it.
void classify(const std::vector<int>& line, std::vector<uint8_t>& dark) {
    const int n = static_cast<int>(line.size());
    dark.assign(line.size(), 0);
    int a = 0, b = 0, sum = 0;
    for (int i = 0; i < n; ++i) {
        const int na = std::max(0, i - meanRadius), nb = std::min(n, i + meanRadius + 1);
        for (; b < nb; ++b) sum += line[static_cast<size_t>(b)];
        for (; a < na; ++a) sum -= line[static_cast<size_t>(a)];
        dark[static_cast<size_t>(i)] = line[static_cast<size_t>(i)] * (b - a) < sum - margin * (b - a);
    }
}

// Whether the line's flags around index c show the rings with modules of
// m: light 1 and 3 modules out, dark 2 and 4 out, on both sides, a dark
// ring allowed to miss its dot once per side. With `centreLeftOut` the
// centre is light, as where the print head left out the centre dot; one
// more dot may then be missing on the line. With `wholePixels` the light
// rings' width is checked in whole pixels from their middles: a dot placed
// a little off its cell reaches the pixel beside the middle of a light
// module of 3-4 px, which a fraction of the module rounds to.
bool ringsAround(const std::vector<uint8_t>& dark, double c, double m, bool centreLeftOut, bool wholePixels) {
    const int n = static_cast<int>(dark.size());
    const long centre = std::lround(c);
    if (centre < 0 || centre >= n || (dark[static_cast<size_t>(centre)] != 0) == centreLeftOut) return false;
    int lost = 0;
    for (const int side : {-1, 1}) {
        int missing = 0;
        for (int k = 1; k <= 4; ++k) {
            const long i = std::lround(c + side * k * m);
            if (i < 0 || i >= n) return false;
            const bool isDark = dark[static_cast<size_t>(i)] != 0;
            if (k % 2 == 1 && isDark) return false;
            if (k % 2 == 0 && !isDark && ++missing > 1) return false;
        }
        lost += missing;
        // the light ring holds over most of its width
        const long reach = static_cast<long>(0.15 * m);
        for (const int k : {1, 3})
            for (const double f : {-0.15, 0.15}) {
                const long i = wholePixels ? std::lround(c + side * k * m) + (f < 0 ? -reach : reach)
                                           : std::lround(c + side * (k + f) * m);
                if (i < 0 || i >= n || dark[static_cast<size_t>(i)]) return false;
            }
    }
    return !centreLeftOut || lost <= 1;
}

// The middle of the run of pixels around index i that are all dark (or
// all light), i itself where pixel i is not of that kind.
double runMiddle(const std::vector<uint8_t>& dark, int i, bool ofDark) {
    const int n = static_cast<int>(dark.size());
    if (i < 0 || i >= n || (dark[static_cast<size_t>(i)] != 0) != ofDark) return i;
    int a = i, b = i;
    while (a > 0 && (dark[static_cast<size_t>(a - 1)] != 0) == ofDark) --a;
    while (b + 1 < n && (dark[static_cast<size_t>(b + 1)] != 0) == ofDark) ++b;
    return (a + b) / 2.0;
}

struct Run {
    int start, end;  // dark pixels start .. end - 1
    double centre() const { return (start + end - 1) / 2.0; }
};

void darkRuns(const std::vector<uint8_t>& dark, std::vector<Run>& runs) {
    runs.clear();
    const int n = static_cast<int>(dark.size());
    for (int i = 0; i < n;) {
        if (!dark[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && dark[static_cast<size_t>(j)]) ++j;
        runs.push_back({i, j});
        i = j;
    }
}

// Centres and module sizes the dark runs around run k suggest, the centre
// either run k (the centre dot) or, where the print head left that dot
// out, the middle of the light gap after run k between the two dots of the
// ring two modules out. A dot may be missing from a dark ring and every
// dot may sit a little off its cell, so the sizes come first from the
// farthest runs they span: an error of the distance shrinks with it.
struct Guess {
    double centre, module;
    bool centreLeftOut;
};

// The old guesses: run k the centre dot, the module from its nearest
// dark neighbours (ring 2, or ring 4 where that dot is missing).
void nearestGuesses(const std::vector<Run>& runs, size_t k, std::vector<Guess>& out) {
    out.clear();
    if (k == 0 || k + 1 >= runs.size()) return;
    const double c = runs[k].centre();
    const double left = c - runs[k - 1].centre(), right = runs[k + 1].centre() - c;
    out.push_back({c, (left + right) / 4, false});
    out.push_back({c, right / 2, false});
    out.push_back({c, left / 2, false});
}

void centreGuesses(const std::vector<Run>& runs, size_t k, std::vector<Guess>& out) {
    out.clear();
    const size_t n = runs.size();
    const auto at = [&](long i) { return runs[static_cast<size_t>(i)].centre(); };
    const long K = static_cast<long>(k);
    if (k >= 1 && k + 1 < n) {
        const double c = at(K);
        // both rings complete, then either ring two out missing one dot,
        // then both dots of the ring two out present
        if (k >= 2 && k + 2 < n) out.push_back({c, (at(K + 2) - at(K - 2)) / 8, false});
        if (k + 2 < n) out.push_back({c, (at(K + 2) - at(K - 1)) / 8, false});
        if (k >= 2) out.push_back({c, (at(K + 1) - at(K - 2)) / 8, false});
        out.push_back({c, (at(K + 1) - at(K - 1)) / 4, false});
        out.push_back({c, (at(K + 1) - at(K - 1)) / 6, false});
        out.push_back({c, (at(K + 1) - c) / 2, false});
        out.push_back({c, (c - at(K - 1)) / 2, false});
    }
    if (k + 1 < n) {
        // the gap from run k to run k + 1 spans rings -2 .. 2
        const double c = (at(K) + at(K + 1)) / 2;
        if (k >= 1 && k + 2 < n) out.push_back({c, (at(K + 2) - at(K - 1)) / 8, true});
        out.push_back({c, (at(K + 1) - at(K)) / 4, true});
    }
}

// The gray values of the modules within `radius` (at most 4) of (ox, oy),
// module vector (ux, uy), row by row, and the means of the light rings (odd
// distance) and of the dark ones.
struct RingSamples {
    int values[81];
    double light = 0, dark = 0;
};

RingSamples ringSamples(const Image::GrayBuf& img, double ox, double oy, double ux, double uy, int radius) {
    const auto at = [&](double x, double y) {
        if (!(x >= 0 && y >= 0 && x < img.getWidth() && y < img.getHeight())) return 255;
        return static_cast<int>(img.get(static_cast<int>(x), static_cast<int>(y)));
    };
    RingSamples r;
    int lightSum = 0, darkSum = 0, nl = 0, nd = 0, n = 0;
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i, ++n) {
            const int v = at(ox + i * ux - j * uy, oy + i * uy + j * ux);
            r.values[n] = v;
            if (std::max(std::abs(i), std::abs(j)) % 2) lightSum += v, ++nl;
            else darkSum += v, ++nd;
        }
    r.light = static_cast<double>(lightSum) / nl;
    r.dark = static_cast<double>(darkSum) / nd;
    return r;
}

// Share of the samples within `radius` that lie on their ring's side of the middle gray.
double agreement(const RingSamples& r, int radius) {
    if (!(r.light > r.dark)) return 0.0;
    const double middle = (r.light + r.dark) / 2;
    int agree = 0, n = 0;
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i, ++n)
            agree += (std::max(std::abs(i), std::abs(j)) % 2 == 1) == (r.values[n] > middle);
    return static_cast<double>(agree) / n;
}

// The same for the modules within `radius` (at most 4) of (ox, oy), module vector (ux, uy).
double ringAgreement(const Image::GrayBuf& img, double ox, double oy, double ux, double uy, int radius) {
    return agreement(ringSamples(img, ox, oy, ux, uy, radius), radius);
}

using Common::kPi;

// The angle the inner rings around (cx, cy) show best with modules of m,
// and the share of the 81 modules within 4 that agree at it: a cheap first
// look, where the line tests pass on every few dots of a symbol's data.
// `byContrast`: the angle of most contrast between the light and dark
// rings; else that of most agreeing modules, a count that ties over a wide
// span of angles and picks one where a left-out dot happens to count, a
// dozen degrees off on large modules.
double firstLook(const Image::GrayBuf& img, double cx, double cy, double m, bool byContrast, double& angle) {
    double best = -1e9;
    angle = 0;
    for (double a = 0; a < kPi / 2; a += 6 * kPi / 180) {
        const RingSamples r = ringSamples(img, cx, cy, m * std::cos(a), m * std::sin(a), 2);
        const double s = byContrast ? r.light - r.dark : agreement(r, 2);
        if (s > best) best = s, angle = a;
    }
    return ringAgreement(img, cx, cy, m * std::cos(angle), m * std::sin(angle), 4);
}

// Share of the 81 modules within 4 of the centre that lie on their ring's
// side of the middle gray, for the best of a few poses around (cx, cy)
// with modules of about m near `angle`: texture and the crossings of a
// symbol's reference grid pass the line tests, few of them this one.
double patternAgreement(const Image::GrayBuf& img, double cx, double cy, double m, double angle) {
    double best = 0;
    for (const double da : {-3 * kPi / 180, 0.0, 3 * kPi / 180})
        for (const double s : {0.9, 1.0, 1.1})
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    best = std::max(best, ringAgreement(img, cx + dx * m / 3, cy + dy * m / 3,
                                                        s * m * std::cos(angle + da), s * m * std::sin(angle + da), 4));
    return best;
}


// The line tests of rows through the image, from the middle outwards (the
// earlier passes look for symbols near the centre, and texture elsewhere
// spends the checks), and for every run the first of its guesses whose
// row and column show the rings. `tolerant` as DottedBullseyes says.
std::vector<DottedCandidate> lineCandidates(const Image::GrayBuf& smoothed, bool tolerant) {
    std::vector<DottedCandidate> found;
    const int W = smoothed.getWidth(), H = smoothed.getHeight();
    const Image::Channel32& plane = *smoothed.channel;
    std::vector<int> line(static_cast<size_t>(W)), column;
    std::vector<uint8_t> dark, columnDark;
    std::vector<Run> runs;
    std::vector<Guess> guesses;
    int checks = 0;
    for (int r = 0; r < H && checks < maxChecks; r += rowStep) {
        const int y = H / 2 + ((r / rowStep) % 2 ? -(r / rowStep + 1) / 2 : (r / rowStep) / 2) * rowStep;
        if (y < 0 || y >= H) continue;
        for (int x = 0; x < W; ++x) line[static_cast<size_t>(x)] = static_cast<int>(plane.get(x, y));
        classify(line, dark);
        darkRuns(dark, runs);
        for (size_t k = 0; k < runs.size() && checks < maxChecks; ++k) {
            if (tolerant) centreGuesses(runs, k, guesses);
            else nearestGuesses(runs, k, guesses);
            for (const Guess& g : guesses) {
                if (checks >= maxChecks) break;
                const double m = g.module;
                if (!(m >= minModule && m <= maxModule)) continue;
                const bool rounded = tolerant && m >= roundedFrom && m < roundedTo;
                if (!g.centreLeftOut) {
                    const double width = runs[k].end - runs[k].start;
                    // rounded: a dot of a 3 px module may darken a single pixel
                    if ((rounded ? width + 1 : width) < 0.4 * m || width > 1.5 * m) continue;
                }
                if (!ringsAround(dark, g.centre, m, g.centreLeftOut, rounded)) continue;
                // the column through the centre shows the same rings
                ++checks;
                const int x = static_cast<int>(std::lround(g.centre));
                const int reach = static_cast<int>(std::ceil(5 * m)) + meanRadius;
                const int y0 = std::max(0, y - reach), y1 = std::min(H - 1, y + reach);
                column.resize(static_cast<size_t>(y1 - y0 + 1));
                for (int v = y0; v <= y1; ++v) column[static_cast<size_t>(v - y0)] = static_cast<int>(smoothed.get(x, v));
                classify(column, columnDark);
                // tolerant: the centre along the column is the middle of its
                // dot (or of the gap a left-out dot leaves), not the row,
                // which may pass a third of a small module off it
                const double cy = tolerant ? runMiddle(columnDark, y - y0, !g.centreLeftOut) : y - y0;
                if (!ringsAround(columnDark, cy, m, g.centreLeftOut, rounded)) continue;
                const double c = g.centre, yc = y0 + cy;
                bool merged = false;
                for (DottedCandidate& f : found)
                    if (std::fabs(f.x - c) <= f.module && std::fabs(f.y - yc) <= f.module) {
                        // the mean of the rows through the centre dot
                        f.x = (f.x * f.hits + c) / (f.hits + 1);
                        f.y = (f.y * f.hits + yc) / (f.hits + 1);
                        ++f.hits;
                        merged = true;
                        break;
                    }
                if (!merged) found.push_back({c, yc, m, 1});
                break;
            }
        }
    }
    return found;
}

// The candidates whose rings agree in two dimensions (at most a few dots
// left out), best first, at most `limit`: those with most hits, or with
// `firstLookFirst` the few that look best at a first look, get the pose
// search.
std::vector<DottedCandidate> ranked(const Image::GrayBuf& smoothed, std::vector<DottedCandidate> found, int limit,
                                    bool firstLookFirst) {
    std::stable_sort(found.begin(), found.end(),
                     [](const DottedCandidate& a, const DottedCandidate& b) { return a.hits > b.hits; });
    struct Looked {
        double look, angle;
        DottedCandidate c;
    };
    std::vector<Looked> looked;
    if (found.size() > (firstLookFirst ? maxLooked : maxScored)) found.resize(firstLookFirst ? maxLooked : maxScored);
    for (const DottedCandidate& c : found) {
        double angle = 0;
        const double look = firstLook(smoothed, c.x + 0.5, c.y + 0.5, c.module, firstLookFirst, angle);
        looked.push_back({look, angle, c});
    }
    if (firstLookFirst)
        std::stable_sort(looked.begin(), looked.end(), [](const Looked& a, const Looked& b) { return a.look > b.look; });
    const size_t searched = firstLookFirst ? maxLookedBest : maxScored;
    if (looked.size() > searched) looked.resize(searched);
    std::vector<std::pair<double, DottedCandidate>> scored;
    for (const Looked& l : looked) {
        const double agreement = patternAgreement(smoothed, l.c.x + 0.5, l.c.y + 0.5, l.c.module, l.angle);
        if (agreement >= minAgreement) scored.push_back({agreement, l.c});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    found.clear();
    for (const auto& s : scored) found.push_back(s.second);
    if (static_cast<int>(found.size()) > limit) found.resize(static_cast<size_t>(limit));
    return found;
}

}  // namespace

DottedBullseyes findDottedBullseyes(const Image::GrayBuf& smoothed, int limit) {
    DottedBullseyes found;
    if (!smoothed.isValid() || limit <= 0) return found;
    found.strict = ranked(smoothed, lineCandidates(smoothed, false), limit, false);
    found.tolerant = ranked(smoothed, lineCandidates(smoothed, true), limit, true);
    return found;
}

}  // namespace Barcode
}  // namespace AztecCore
