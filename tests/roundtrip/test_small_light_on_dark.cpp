// SPDX-License-Identifier: Apache-2.0
// Round trips of light-on-dark symbols with modules of 2-3 px at any turn
// near the frame centre, read back through the camera path with the bytes
// encoded and a status that says the symbol was read inverted.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

struct LightOnDarkCase {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY, blur;
};

const LightOnDarkCase kCases[] = {
    {3, 2.45, 185.8, 12, 8, 0.4},   {4, 2.13, 215.4, -7, 10, 0.5}, {1, 2.27, 13.5, 12, 7, 0.3},
    {19, 2.21, 278.4, -10, 11, 0.4}, {13, 2.6, 25.8, -9, -11, 0.5}, {8, 2.37, 323.5, -14, 9, 0.3},
    {2, 2.9, 109.5, -7, 14, 0.6},   {24, 2.48, 330.4, -6, -10, 0.4},
};

TEST(SmallLightOnDark, ReadBackInverted) {
    uint32_t seed = 27100;
    for (const LightOnDarkCase& c : kCases) {
        std::mt19937 rng(++seed);
        const std::string payload = roundtrip::payloadFor(c.sizeOption, rng);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.offsetX = c.offsetX;
        o.offsetY = c.offsetY;
        o.blurSigma = c.blur;
        o.dark = 215;  // the symbol's dark modules are the light ones
        o.light = 35;
        o.noiseSigma = 2;
        o.seed = seed;
        const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
        char d[160];
        std::snprintf(d, sizeof d, "SEED=%u: size option %d, %.2f px, %.1f deg, offset %.0f/%.0f, blur %.1f px", seed,
                      c.sizeOption, c.moduleSize, c.angle, c.offsetX, c.offsetY, c.blur);
        AztecCore::Image::GrayBuf gray(std::vector<unsigned char>(g.begin(), g.end()), o.width, o.height);
        AztecCore::Barcode::ImageProcessor processor;
        std::string status;
        EXPECT_EQ(processor.readAztecCamera(&gray, status), 2) << d << ": " << status;
        EXPECT_EQ(processor.getMessageString(), payload) << d;
        EXPECT_EQ(status.rfind("Read inverted data", 0), 0u) << d << ": " << status;
    }
}

}  // namespace
