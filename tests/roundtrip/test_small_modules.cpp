// SPDX-License-Identifier: Apache-2.0
// Round trips of symbols with modules of 2-2.5 px at any turn, whose
// bullseye the centre stage does not find, read back through
// recognizeRawData with the bytes encoded.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

// One drawing to read back. moduleSize is in pixels and angle in degrees; sizeOption goes to both
// the payload generator and the encoder, so the text is made for the symbol size that carries it.
struct SmallCase {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY;
};

const SmallCase kCases[] = {
    {3, 2.45, 185.8, 15, 8},  {4, 2.13, 215.4, -7, 10}, {1, 2.27, 13.5, 12, 7},   {19, 2.01, 278.4, -10, 11},
    {13, 2.3, 25.8, -9, -11}, {8, 2.07, 323.5, -14, 9}, {2, 2.29, 109.5, -7, 14}, {9, 2.13, 353.5, -14, -2},
    {4, 2.2, 279.6, 10, -4},  {24, 2.18, 330.4, -6, -10},
};

TEST(SmallModules, ReadBackThroughRecognizeRawData) {
    uint32_t seed = 16200;
    for (const SmallCase& c : kCases) {
        // The increment comes first, so the first row runs with 16201 and the third with 16203.
        // Inserting or reordering rows therefore changes the payload and rendering seed of the
        // rows after them.
        std::mt19937 rng(++seed);
        const std::string payload = roundtrip::payloadFor(c.sizeOption, rng);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        // A failed encoding ends the whole test here, whereas a wrong read below is recorded and
        // the loop goes on.
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.offsetX = c.offsetX;
        o.offsetY = c.offsetY;
        o.seed = seed;
        const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
        const std::vector<unsigned char> frame(g.begin(), g.end());
        char d[160];
        std::snprintf(d, sizeof d, "SEED=%u: size option %d, %.2f px, %.1f deg, offset %.0f/%.0f", seed, c.sizeOption,
                      c.moduleSize, c.angle, c.offsetX, c.offsetY);
        // A new reader for each row keeps state from an earlier read out of this one.
        const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
        EXPECT_EQ(reader->recognizeRawData(frame, o.width, o.height),
                  std::vector<unsigned char>(payload.begin(), payload.end()))
            << d;
    }
}

}  // namespace
