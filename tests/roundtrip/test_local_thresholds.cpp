// SPDX-License-Identifier: Apache-2.0
// Round trips of what the local-threshold pass reads: symbols with 20-30
// gray levels between dark and light, under a shadow edge, and under a
// specular highlight over part of the bullseye or the mode ring, through
// recognize and recognizeRawData. Each case is one the earlier passes miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/common/Constants.h"
#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

using AztecCore::Common::kPi;

enum class Light { Faint, Shadow, Highlight };

struct LocalCase {
    uint32_t seed;
    Light kind;
    int sizeOption;
    double moduleSize;
    int width, height;
    // Faint: dark and light gray. Shadow: edge through the point `a` modules
    // from the centre along its normal, at `angle` degrees, `soft` px wide,
    // `depth` of the light taken. Highlight: an ellipse centred (a, b)
    // modules from the symbol centre, half axes `aspect` x `soft` and `soft`
    // modules, the long one turned by `angle` degrees, `depth` its strength.
    int dark, light;
    double a, b, angle, soft, depth;
    bool inverted = false;
    double aspect = 1;
};

uint8_t toGray(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct Rendered {
    std::string payload;
    std::vector<unsigned char> pixels;
};

Rendered render(const LocalCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    Rendered r;
    r.payload = roundtrip::payloadFor(c.sizeOption, rng);
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(r.payload, c.sizeOption);
    if (m.empty()) return r;
    vorlix_test::RenderOptions o;
    o.width = c.width;
    o.height = c.height;
    o.moduleSize = c.moduleSize;
    o.seed = seed;
    o.dark = c.dark;
    o.light = c.light;
    if (c.kind == Light::Faint) o.noiseSigma = 2;
    const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
    r.pixels.assign(g.begin(), g.end());
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            unsigned char& p = r.pixels[static_cast<size_t>(y) * c.width + x];
            if (c.kind == Light::Shadow) {
                const double t = c.angle * kPi / 180.0, nx = -std::sin(t), ny = std::cos(t);
                const double d = (x - cx) * nx + (y - cy) * ny - c.a * c.moduleSize;
                const double half = std::max(c.soft, 1e-9) / 2;
                p = toGray(p * (1.0 - c.depth * std::clamp((d + half) / (2 * half), 0.0, 1.0)));
            } else if (c.kind == Light::Highlight) {
                const double dx = x - cx - c.a * c.moduleSize, dy = y - cy - c.b * c.moduleSize;
                const double t = c.angle * kPi / 180.0, r = c.soft * c.moduleSize;
                const double u = (dx * std::cos(t) + dy * std::sin(t)) / (c.aspect * r);
                const double v = (-dx * std::sin(t) + dy * std::cos(t)) / r;
                const double rr = std::sqrt(u * u + v * v);
                const double w = rr <= 0.8 ? 1.0 : rr >= 1.3 ? 0.0 : (1.3 - rr) / 0.5;
                p = toGray(p + (255.0 - p) * w * c.depth);
            }
            if (c.inverted) p = static_cast<unsigned char>(255 - p);
        }
    return r;
}

std::string describe(const LocalCase& c, uint32_t seed) {
    static const char* const names[] = {"faint", "shadow edge", "highlight"};
    char t[240];
    std::snprintf(t, sizeof t,
                  "SEED=%u %s%s, size option %d, %.1f px, %dx%d, dark/light %d/%d, %.1f/%.1f, %.0f deg, %.1f, %.2f, aspect %.1f",
                  static_cast<unsigned>(seed), names[static_cast<int>(c.kind)], c.inverted ? " inverted" : "",
                  c.sizeOption, c.moduleSize, c.width, c.height, c.dark, c.light, c.a, c.b, c.angle, c.soft, c.depth, c.aspect);
    return t;
}

const LocalCase kCases[] = {
    // full-range symbols of 20-23 levels: the grid's line search needs more
    {16007, Light::Faint, 23, 5.2, 1280, 720, 83, 104, 0, 0, 0, 0, 0},
    {16010, Light::Faint, 9, 5.0, 640, 480, 110, 132, 0, 0, 0, 0, 0},
    {16037, Light::Faint, 20, 4.7, 640, 480, 162, 185, 0, 0, 0, 0, 0},
    {16010, Light::Faint, 9, 5.0, 640, 480, 110, 132, 0, 0, 0, 0, 0, true},  // light on dark
    // a hard or soft shadow edge near the bullseye
    {16017, Light::Shadow, 12, 4.1, 640, 480, 30, 220, 1.2, 0, 90, 1.0, 0.58},
    {16023, Light::Shadow, 20, 6.4, 1280, 720, 30, 220, -0.2, 0, 144, 2.7, 0.51},
    {16038, Light::Shadow, 2, 3.5, 640, 480, 30, 220, -1.3, 0, 97, 2.7, 0.53},
    {16059, Light::Shadow, 13, 5.7, 640, 480, 30, 220, 1.5, 0, 135, 0.5, 0.55},
    // a highlight over part of the bullseye or the mode ring
    {16006, Light::Highlight, 10, 5.3, 640, 480, 30, 220, -3.1, -4.0, 0, 2.7, 0.82},
    {16009, Light::Highlight, 7, 8.1, 640, 480, 30, 220, -0.7, -0.8, 0, 4.0, 0.86},
    {16015, Light::Highlight, 20, 5.5, 1280, 720, 30, 220, 1.8, 0, 0, 2.5, 0.86},
    {16024, Light::Highlight, 1, 6.9, 640, 480, 30, 220, -0.1, -2.8, 0, 2.9, 0.80},
    {16033, Light::Highlight, 14, 5.8, 640, 480, 30, 220, 1.9, -2.9, 0, 2.3, 0.85},
    {16057, Light::Highlight, 10, 8.0, 640, 480, 30, 220, -2.6, 2.0, 0, 2.1, 0.70},
    // a long highlight whose rim crosses the bullseye: its rings show only
    // on the logarithm of the darkness, in windows of about their size
    {19, Light::Highlight, 6, 3.1, 640, 480, 30, 220, 2.1, -4.2, 174, 2.2, 0.70, false, 3.0},
    {83, Light::Highlight, 1, 5.2, 640, 480, 30, 220, -3.8, -0.1, 3, 2.6, 0.82, false, 3.7},
    {23, Light::Highlight, 2, 7.4, 640, 480, 30, 220, -5.8, -1.5, 5, 3.6, 0.74, false, 2.2},
    {55, Light::Highlight, 11, 7.4, 640, 480, 30, 220, 13.8, 2.3, 130, 14.5, 0.88, false, 1.1},
    {205, Light::Highlight, 3, 8.8, 640, 480, 30, 220, 1.8, -3.3, 176, 3.3, 0.85, false, 3.5},
    {328, Light::Highlight, 5, 8.4, 640, 480, 30, 220, 5.0, -0.5, 49, 2.8, 0.85, false, 1.9},
    // a rim so steep that the flattening breaks a dark ring of the
    // bullseye and the light ring's fill leaks out: the bullseye fitted on
    // gray levels stands on the intact rings
    {91, Light::Highlight, 10, 3.0, 640, 480, 30, 220, -6.2, 5.5, 110, 6.3, 0.76, false, 3.4},
    {377, Light::Highlight, 1, 4.1, 640, 480, 30, 220, -2.6, 0.4, 173, 2.3, 0.83, false, 2.2},
};

TEST(LocalThresholds, SymbolsReadBackThroughBothEntryPoints) {
    for (const LocalCase& c : kCases) {
        const uint32_t seed = c.seed;
        const Rendered r = render(c, seed);
        ASSERT_FALSE(r.pixels.empty()) << describe(c, seed);
        roundtrip::expectReadByBothEntryPoints(r.pixels, c.width, c.height, r.payload, describe(c, seed));
    }
}

// The cases above need this pass: of faint symbols and highlights, some
// that every pass before it misses (else the test above proves nothing
// about it). The dotted pass's box means read the shadow cases too.
TEST(LocalThresholds, EarlierPassesMissCasesOfEachKind) {
    int missed[3] = {0, 0, 0};
    for (const LocalCase& c : kCases) {
        const Rendered r = render(c, c.seed);
        AztecCore::Image::GrayBuf gray(r.pixels, c.width, c.height);
        AztecCore::Barcode::ImageProcessor ip;
        ip.setLocalThresholds(false);
        std::string status;
        if (ip.readAztecCamera(&gray, status) != 2) ++missed[static_cast<int>(c.kind)];
    }
    EXPECT_GT(missed[static_cast<int>(Light::Faint)], 0);
    EXPECT_GT(missed[static_cast<int>(Light::Highlight)], 0);
}

}  // namespace
