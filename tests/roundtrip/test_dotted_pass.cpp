// SPDX-License-Identifier: Apache-2.0
// Round trips of symbols printed as dots, as thermal printers print them:
// every dark module a round dot smaller than its cell, a few dots missing,
// over a pale diagonal security tint, through recognize and
// recognizeRawData.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/common/Constants.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

constexpr int kCells = 5;  // sub-cells per module of the drawn dots
using AztecCore::Common::kPi;

struct DottedCase {
    int sizeOption;
    double moduleSize;
    double coverage;  // share of the cell a dot covers
    double missing;   // share of the dots left out
    int tintDepth;    // gray levels of the tint lines; 0 for none
    int width, height;
    double angle = 0;  // degrees, clockwise
    bool centreLeftOut = false;  // the bullseye's centre dot not printed
    int marksLeftOut = 0;        // dots of the orientation marks not printed, from the top-left corner on
};

struct Rendered {
    std::string payload;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
};

// The first `count` dark modules of the orientation marks (the corners of
// the mode message's ring and the modules beside them), corner by corner
// clockwise from the top-left.
std::vector<std::pair<int, int>> orientationDots(const vorlix_test::ModuleMatrix& m, bool compact, int count) {
    std::vector<std::pair<int, int>> out;
    const int c = m.width / 2, r = compact ? 5 : 7;
    // each corner and its neighbours along the ring: (dx, dy) of the corner, then the steps to them
    const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
        const int x = c + k[0] * r, y = c + k[1] * r;
        const std::pair<int, int> cells[3] = {{x, y}, {x - k[0], y}, {x, y - k[1]}};
        for (const auto& p : cells)
            if (static_cast<int>(out.size()) < count && m.at(p.first, p.second)) out.push_back(p);
    }
    return out;
}

// Each module a kCells x kCells block; a dark one holds a disc of the
// case's coverage, shifted a little as a print head places it.
vorlix_test::ModuleMatrix dots(const vorlix_test::ModuleMatrix& m, const DottedCase& c, std::mt19937& rng) {
    const std::vector<std::pair<int, int>> marks = orientationDots(m, c.sizeOption <= 4, c.marksLeftOut);
    vorlix_test::ModuleMatrix out;
    out.width = m.width * kCells;
    out.height = m.height * kCells;
    out.dark.assign(static_cast<size_t>(out.width) * out.height, 0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double radius = std::sqrt(c.coverage * kCells * kCells / kPi), mid = kCells / 2.0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.at(x, y) || unit(rng) < c.missing) continue;
            if (c.centreLeftOut && x == m.width / 2 && y == m.height / 2) continue;
            if (std::find(marks.begin(), marks.end(), std::make_pair(x, y)) != marks.end()) continue;
            const double ox = (unit(rng) - 0.5) * 0.3 * kCells, oy = (unit(rng) - 0.5) * 0.3 * kCells;
            for (int v = 0; v < kCells; ++v)
                for (int u = 0; u < kCells; ++u) {
                    const double dx = u + 0.5 - mid - ox, dy = v + 0.5 - mid - oy;
                    if (dx * dx + dy * dy <= radius * radius) out.set(x * kCells + u, y * kCells + v, true);
                }
        }
    return out;
}

Rendered render(const DottedCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    Rendered r;
    r.payload = roundtrip::payloadFor(c.sizeOption, rng);
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(r.payload, c.sizeOption);
    if (m.empty()) return r;
    vorlix_test::RenderOptions o;
    o.moduleSize = c.moduleSize / kCells;
    o.angleDeg = c.angle;
    o.width = c.width;
    o.height = c.height;
    o.dark = 50;
    o.light = 225;
    o.blurSigma = 0.4;
    o.noiseSigma = 2;
    o.seed = seed;
    const std::vector<uint8_t> g = vorlix_test::renderFrame(dots(m, c, rng), o);
    r.pixels.assign(g.begin(), g.end());
    // the tint: thin darker lines over the light paper, 7 px apart at 40 degrees
    const double nx = std::cos(40 * kPi / 180), ny = std::sin(40 * kPi / 180);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            unsigned char& p = r.pixels[static_cast<size_t>(y) * c.width + x];
            const double line = 0.5 + 0.5 * std::cos(2 * kPi * (x * nx + y * ny) / 7.0);
            if (p > 128) p = static_cast<unsigned char>(std::lround(p - c.tintDepth * line * line));
        }
    r.width = c.width;
    r.height = c.height;
    return r;
}

std::string describe(const DottedCase& c, uint32_t seed) {
    char t[256];
    std::snprintf(t, sizeof t,
                  "SEED=%u: size option %d, %.1f px, dots cover %.0f %%, %.0f %% missing, tint %d, %dx%d, %.0f deg%s, "
                  "%d orientation dots left out",
                  seed, c.sizeOption, c.moduleSize, 100 * c.coverage, 100 * c.missing, c.tintDepth, c.width,
                  c.height, c.angle, c.centreLeftOut ? ", centre dot left out" : "", c.marksLeftOut);
    return t;
}

struct SeededCase {
    DottedCase c;
    uint32_t seed;
};
const SeededCase kCases[] = {
    // compact, small and large dots
    {{1, 5, 0.6, 0.0, 20, 640, 480}, 15501},
    {{2, 6, 0.85, 0.02, 30, 640, 480}, 15502},
    {{4, 4, 0.7, 0.02, 15, 640, 480}, 15503},
    // full-range from one layer to many, 4-8 px modules
    {{5, 6, 0.65, 0.01, 25, 640, 480}, 15504},
    {{14, 5, 0.6, 0.02, 20, 640, 480}, 15506},
    {{9, 7, 0.75, 0.02, 30, 640, 480}, 15505},
    {{20, 6, 0.8, 0.03, 35, 1280, 720}, 15507},
    {{26, 4.5, 0.7, 0.02, 20, 1280, 720}, 15508},
    // the ends of the module range, and turned symbols
    {{3, 3.2, 0.8, 0.01, 20, 640, 480, 0}, 15509},
    {{12, 9.5, 0.6, 0.02, 30, 1280, 720, 0}, 15510},
    {{2, 6, 0.7, 0.02, 25, 640, 480, 27}, 15511},
    {{10, 5, 0.75, 0.01, 20, 640, 480, 200}, 15512},
    // full-range symbols whose reference-grid search loses the grid between
    // the dots: read under the fitted bullseye's mapping
    {{23, 5.6996, 0.8431, 0.0336, 12, 1280, 720}, 16041},
    {{18, 7.18, 0.78, 0.049, 15, 1280, 720}, 16056},
    // the centre dot left out: only the tolerant evidence finds the bullseye
    {{4, 7, 0.87, 0.03, 27, 640, 480, 0, true}, 16255},
    {{5, 3.8, 0.72, 0.03, 14, 640, 480, 0, true}, 16226},
    {{12, 6.2, 0.75, 0.03, 19, 640, 480, 0, true}, 16212},
    {{18, 4.7, 0.66, 0.04, 33, 640, 480, 0, true}, 16217},
    // modules of 3-3.5 px, where a dot a little off its cell darkens the
    // pixel beside a light ring's middle or leaves a one-pixel centre dot:
    // only the tolerant evidence's line tests, which allow that rounding,
    // find the bullseye
    {{23, 3.0170, 0.5738, 0.0250, 29, 1280, 720, 191.8}, 18072},
    {{19, 3.4812, 0.6048, 0.0476, 23, 640, 480, 164.7}, 19054},
    {{6, 3.3859, 0.7058, 0.0127, 10, 640, 480, 0}, 19090},
    {{5, 3.2503, 0.8009, 0.0283, 32, 640, 480, 0}, 20109},
    // three of the six dots of the orientation marks left out (all of the
    // top-left corner's): the mode message read upright in every way the
    // fit can lie
    {{3, 3.2, 0.71, 0.0, 16, 640, 480, 0, false, 3}, 21001},
    {{1, 4, 0.75, 0.01, 20, 640, 480, 30, false, 3}, 21003},
    {{9, 5, 0.75, 0.01, 20, 640, 480, 0, false, 3}, 21005},
};

TEST(DottedPass, DottedSymbolsReadBackThroughBothEntryPoints) {
    for (const SeededCase& k : kCases) {
        const DottedCase& c = k.c;
        const uint32_t seed = k.seed;
        const Rendered r = render(c, seed);
        ASSERT_FALSE(r.pixels.empty()) << describe(c, seed);
        roundtrip::expectReadByBothEntryPoints(r.pixels, r.width, r.height, r.payload, describe(c, seed));
    }
}

}  // namespace
