// SPDX-License-Identifier: Apache-2.0
// Round trips of blurred symbols: Gaussian blur of 0.48-0.65 module, which
// the ring fills of the earlier passes cannot follow, read back through
// recognizeRawData with the bytes encoded.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

struct BlurCase {
    int sizeOption;
    double moduleSize, angle, blurModules;  // blur sigma in modules
    // why it does not read yet, or null; the test fails the day it reads
    const char* expectedMiss;
};

// Compact symbols have no reference grid to follow: they read once the
// mapping follows their module edges out from the bullseye.
const char* const kRingBlur = "expected miss: the mode message does not read under 0.65 module of blur";

const BlurCase kCases[] = {
    {1, 5, 0, 0.5, nullptr},    {2, 5.3, 0, 0.55, nullptr}, {4, 4.9, 0, 0.5, nullptr},  {3, 5.4, 0, 0.6, nullptr},
    {6, 5.8, 0, 0.52, nullptr}, {9, 5.5, 0, 0.55, nullptr}, {11, 4.9, 0, 0.5, nullptr}, {14, 3.9, 0, 0.51, nullptr},
    {10, 5.4, 0, 0.49, nullptr}, {18, 5.5, 0, 0.48, nullptr}, {4, 5, 20, 0.5, nullptr}, {12, 5, 35, 0.55, nullptr},
    {1, 4.0, 0, 0.62, nullptr}, {4, 4.9, 0, 0.56, nullptr}, {3, 4.3, 0, 0.58, nullptr}, {2, 5.6, 0, 0.65, kRingBlur},
};

TEST(BlurredSymbols, ReadBackThroughRecognizeRawData) {
    uint32_t seed = 16000;
    for (const BlurCase& c : kCases) {
        std::mt19937 rng(++seed);
        const std::string payload = roundtrip::payloadFor(c.sizeOption, rng);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.blurSigma = c.blurModules * c.moduleSize;
        o.offsetX = 7;
        o.offsetY = -5;
        o.seed = seed;
        const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
        const std::vector<unsigned char> frame(g.begin(), g.end());
        char d[160];
        std::snprintf(d, sizeof d, "SEED=%u: size option %d, %.1f px, %.0f deg, blur %.2f module", seed, c.sizeOption,
                      c.moduleSize, c.angle, c.blurModules);
        const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
        const std::vector<unsigned char> read = reader->recognizeRawData(frame, o.width, o.height);
        if (c.expectedMiss) {
            // never a wrong message, and a read means the case is one no longer
            EXPECT_TRUE(read.empty()) << d << ": reads now, no longer an " << c.expectedMiss;
            continue;
        }
        EXPECT_EQ(read, std::vector<unsigned char>(payload.begin(), payload.end())) << d;
    }
}

}  // namespace
