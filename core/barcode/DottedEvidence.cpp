#include "core/barcode/DottedEvidence.h"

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
constexpr size_t maxScored = 48;  // candidates, most hits first, whose rings are compared in two dimensions
constexpr double minAgreement = 0.88;  // of the 81 modules: up to 9 wrong (dots left out, a tint line)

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
// ring allowed to miss its dot once per side.
bool ringsAround(const std::vector<uint8_t>& dark, double c, double m) {
    const int n = static_cast<int>(dark.size());
    if (!dark[static_cast<size_t>(std::lround(c))]) return false;
    for (const int side : {-1, 1}) {
        int missing = 0;
        for (int k = 1; k <= 4; ++k) {
            const long i = std::lround(c + side * k * m);
            if (i < 0 || i >= n) return false;
            const bool isDark = dark[static_cast<size_t>(i)] != 0;
            if (k % 2 == 1 && isDark) return false;
            if (k % 2 == 0 && !isDark && ++missing > 1) return false;
        }
        // the light ring holds over most of its width
        for (const int k : {1, 3})
            for (const double f : {-0.15, 0.15}) {
                const long i = std::lround(c + side * (k + f) * m);
                if (i < 0 || i >= n || dark[static_cast<size_t>(i)]) return false;
            }
    }
    return true;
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

// Module sizes the neighbouring dots of run k suggest: the next dark runs
// are ring 2 (two modules out) or, where that dot is missing, ring 4.
std::vector<double> moduleGuesses(const std::vector<Run>& runs, size_t k) {
    std::vector<double> m;
    if (k == 0 || k + 1 >= runs.size()) return m;
    const double c = runs[k].centre();
    const double left = c - runs[k - 1].centre(), right = runs[k + 1].centre() - c;
    m.push_back((left + right) / 4);
    m.push_back(right / 2);
    m.push_back(left / 2);
    return m;
}

// Share of the 81 modules within 4 of the centre that lie on their ring's
// side of the middle gray, for the best of a few poses around (cx, cy)
// with modules of about m at any rotation: texture and the crossings of a
// symbol's reference grid pass the line tests, few of them this one.
double patternAgreement(const Image::GrayBuf& img, double cx, double cy, double m) {
    constexpr double kPi = 3.14159265358979323846;
    const auto at = [&](double x, double y) {
        if (!(x >= 0 && y >= 0 && x < img.getWidth() && y < img.getHeight())) return 255;
        return static_cast<int>(img.get(static_cast<int>(x), static_cast<int>(y)));
    };
    // share of the modules within `radius` on their ring's side of the middle gray
    const auto agreement = [&](double ox, double oy, double ux, double uy, int radius) {
        int values[81], lightSum = 0, darkSum = 0, nl = 0, nd = 0, n = 0;
        for (int j = -radius; j <= radius; ++j)
            for (int i = -radius; i <= radius; ++i, ++n) {
                const int v = at(ox + i * ux - j * uy, oy + i * uy + j * ux);
                values[n] = v;
                if (std::max(std::abs(i), std::abs(j)) % 2) lightSum += v, ++nl;
                else darkSum += v, ++nd;
            }
        const double light = static_cast<double>(lightSum) / nl, dark = static_cast<double>(darkSum) / nd;
        if (!(light > dark)) return 0.0;
        const double middle = (light + dark) / 2;
        int agree = 0;
        n = 0;
        for (int j = -radius; j <= radius; ++j)
            for (int i = -radius; i <= radius; ++i, ++n)
                agree += (std::max(std::abs(i), std::abs(j)) % 2 == 1) == (values[n] > middle);
        return static_cast<double>(agree) / n;
    };
    // the angle from the inner rings, then the best pose near it over all of them
    double angle = 0, best = -1;
    for (double a = 0; a < kPi / 2; a += 6 * kPi / 180) {
        const double s = agreement(cx, cy, m * std::cos(a), m * std::sin(a), 2);
        if (s > best) best = s, angle = a;
    }
    best = 0;
    for (const double da : {-3 * kPi / 180, 0.0, 3 * kPi / 180})
        for (const double s : {0.9, 1.0, 1.1})
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    best = std::max(best, agreement(cx + dx * m / 3, cy + dy * m / 3, s * m * std::cos(angle + da),
                                                    s * m * std::sin(angle + da), 4));
    return best;
}

}  // namespace

std::vector<DottedCandidate> findDottedBullseyes(const Image::GrayBuf& smoothed, int limit) {
    std::vector<DottedCandidate> found;
    if (!smoothed.isValid() || limit <= 0) return found;
    const int W = smoothed.getWidth(), H = smoothed.getHeight();
    Image::Channel32& plane = *smoothed.channel;
    std::vector<int> line(static_cast<size_t>(W)), column;
    std::vector<uint8_t> dark, columnDark;
    std::vector<Run> runs;
    int checks = 0;
    // rows from the middle outwards: the earlier passes look for symbols
    // near the centre, and texture elsewhere spends the checks
    for (int r = 0; r < H && checks < maxChecks; r += rowStep) {
        const int y = H / 2 + ((r / rowStep) % 2 ? -(r / rowStep + 1) / 2 : (r / rowStep) / 2) * rowStep;
        if (y < 0 || y >= H) continue;
        plane.selectRow(y);
        for (int x = 0; x < W; ++x) line[static_cast<size_t>(x)] = static_cast<int>(plane.rowGet(x));
        classify(line, dark);
        darkRuns(dark, runs);
        for (size_t k = 1; k + 1 < runs.size() && checks < maxChecks; ++k) {
            const double c = runs[k].centre();
            for (const double m : moduleGuesses(runs, k)) {
                if (!(m >= minModule && m <= maxModule)) continue;
                const double width = runs[k].end - runs[k].start;
                if (width < 0.4 * m || width > 1.5 * m) continue;
                if (!ringsAround(dark, c, m)) continue;
                // the column through the centre shows the same rings
                ++checks;
                const int x = static_cast<int>(std::lround(c));
                const int reach = static_cast<int>(std::ceil(5 * m)) + meanRadius;
                const int y0 = std::max(0, y - reach), y1 = std::min(H - 1, y + reach);
                column.resize(static_cast<size_t>(y1 - y0 + 1));
                for (int v = y0; v <= y1; ++v) column[static_cast<size_t>(v - y0)] = static_cast<int>(smoothed.get(x, v));
                classify(column, columnDark);
                if (!ringsAround(columnDark, y - y0, m)) continue;
                bool merged = false;
                for (DottedCandidate& f : found)
                    if (std::fabs(f.x - c) <= f.module && std::fabs(f.y - y) <= f.module) {
                        // the mean of the rows through the centre dot
                        f.x = (f.x * f.hits + c) / (f.hits + 1);
                        f.y = (f.y * f.hits + y) / (f.hits + 1);
                        ++f.hits;
                        merged = true;
                        break;
                    }
                if (!merged) found.push_back({c, static_cast<double>(y), m, 1});
                break;
            }
        }
    }
    // the rings in two dimensions, at most a few dots left out
    std::stable_sort(found.begin(), found.end(),
                     [](const DottedCandidate& a, const DottedCandidate& b) { return a.hits > b.hits; });
    if (found.size() > maxScored) found.resize(maxScored);
    std::vector<std::pair<double, DottedCandidate>> scored;
    for (const DottedCandidate& c : found) {
        const double agreement = patternAgreement(smoothed, c.x + 0.5, c.y + 0.5, c.module);
        if (agreement >= minAgreement) scored.push_back({agreement, c});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    found.clear();
    for (const auto& s : scored) found.push_back(s.second);
    if (static_cast<int>(found.size()) > limit) found.resize(static_cast<size_t>(limit));
    return found;
}

}  // namespace Barcode
}  // namespace AztecCore
