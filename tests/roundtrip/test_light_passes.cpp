// SPDX-License-Identifier: Apache-2.0
// Round trips of what the light passes read: light-on-dark symbols in camera
// frames, and symbols that fill the frame without a quiet zone, through
// recognize and recognizeRawData; the status text names an inverted read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

struct LightCase {
    int sizeOption;
    bool inverted;
    double margin;  // bare symbols: light modules around the symbol; < 0 for a camera frame
    double moduleSize, angle, blur, noise;
    int width, height;
    double tiltX = 0, tiltY = 0;      // perspective, degrees
    double offsetX = 0, offsetY = 0;  // symbol centre from the frame centre, px
};

// A third of the data capacity, random bytes: as the round-trip plan does.
struct Rendered {
    std::string payload;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
};

Rendered render(const LightCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    Rendered r;
    r.payload = roundtrip::payloadFor(c.sizeOption, rng);
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(r.payload, c.sizeOption);
    vorlix_test::RenderOptions o;
    o.moduleSize = c.moduleSize;
    o.angleDeg = c.angle;
    o.blurSigma = c.blur;
    o.noiseSigma = c.noise;
    o.tiltX = c.tiltX;
    o.tiltY = c.tiltY;
    o.seed = seed;
    o.offsetX = c.offsetX;
    o.offsetY = c.offsetY;
    if (c.margin >= 0) {
        o.width = o.height = static_cast<int>((m.width + 2 * c.margin) * c.moduleSize + 0.5);
    } else {
        o.width = c.width;
        o.height = c.height;
    }
    const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
    r.pixels.assign(g.begin(), g.end());
    if (c.inverted)
        for (auto& v : r.pixels) v = static_cast<unsigned char>(255 - v);
    r.width = o.width;
    r.height = o.height;
    return r;
}

std::string describe(const LightCase& c) {
    char t[256];
    std::snprintf(t, sizeof t,
                  "size option %d, %s, margin %.1f, %.1f px, %.0f deg, tilt %.1f/%.1f, blur %.1f, noise %.0f, %dx%d, "
                  "offset %.0f/%.0f",
                  c.sizeOption, c.inverted ? "light on dark" : "dark on light", c.margin, c.moduleSize, c.angle,
                  c.tiltX, c.tiltY, c.blur, c.noise, c.width, c.height, c.offsetX, c.offsetY);
    return t;
}

const LightCase kCases[] = {
    // light on dark, compact and full-range, as a phone screen in dark mode shows them
    {1, true, -1, 5, 0, 0, 0, 640, 480},
    {2, true, -1, 4, 17, 0.8, 4, 640, 480},
    {4, true, -1, 6, 200, 0, 8, 1280, 720},
    {9, true, -1, 5, 33, 1.0, 0, 640, 480},
    {15, true, -1, 4, 91, 0, 5, 1280, 720},
    {24, true, -1, 3.5, 8, 0.6, 3, 1280, 720},
    // tilted, so that rows cross the rings narrower than columns do
    {4, true, -1, 4.8, -4.1, 0, 0, 640, 480, 4.9, -28.7},
    {21, true, -1, 3.1, -9, 0, 0, 640, 480, -33.7, 5.7},
    // near a corner or an edge of a large frame, where the crop holds only
    // the largest symbol that fits there
    {4, true, -1, 6, 30, 0, 3, 1280, 720, 0, 0, -480, -220},
    {7, true, -1, 8, 45, 0.6, 2, 1920, 1080, 0, 0, 700, 330},
    {13, true, -1, 7, 0, 0, 0, 1280, 720, 0, 0, 430, 0},
    // the symbol alone, as encoders write it: no quiet zone or half a module
    {1, false, 0, 4, 0, 0, 0, 0, 0},
    {2, false, 0, 6, 0, 0, 0, 0, 0},
    {2, false, 0.5, 3, 0, 0, 0, 0, 0},
    {3, false, 0, 8, 0, 0.6, 2, 0, 0},
    {6, false, 0, 5, 0, 0, 0, 0, 0},
    {12, false, 0.5, 4, 0, 0, 3, 0, 0},
    // both at once
    {2, true, 0, 5, 0, 0, 0, 0, 0},
    {10, true, 0.5, 4, 0, 0, 0, 0, 0},
};

TEST(LightPasses, SymbolsReadBackThroughBothEntryPoints) {
    uint32_t seed = 15000;
    for (const LightCase& c : kCases) {
        const Rendered r = render(c, ++seed);
        ASSERT_FALSE(r.pixels.empty()) << describe(c);
        roundtrip::expectReadByBothEntryPoints(r.pixels, r.width, r.height, r.payload, describe(c));
    }
}

// Light-on-dark reads are told apart in the status; the same symbol dark on
// light reads as before, with the status it always had.
TEST(LightPasses, StatusSaysWhenTheSymbolWasReadInverted) {
    uint32_t seed = 15100;
    for (const LightCase& c : kCases) {
        if (!c.inverted || c.margin >= 0) continue;
        LightCase plain = c;
        plain.inverted = false;
        ++seed;
        std::string status[2];
        int result[2];
        for (int k = 0; k < 2; ++k) {
            const Rendered r = render(k ? c : plain, seed);
            AztecCore::Image::GrayBuf gray(r.pixels, r.width, r.height);
            AztecCore::Barcode::ImageProcessor ip;
            result[k] = ip.readAztecCamera(&gray, status[k]);
        }
        EXPECT_EQ(result[0], 2) << describe(plain);
        EXPECT_EQ(result[1], 2) << describe(c);
        EXPECT_EQ(status[0].rfind("Read data (", 0), 0u) << status[0];
        // the same symbol description after the word for the polarity
        EXPECT_EQ(status[1], "Read inverted data " + status[0].substr(std::string("Read data ").size()))
            << describe(c);
    }
}

}  // namespace
