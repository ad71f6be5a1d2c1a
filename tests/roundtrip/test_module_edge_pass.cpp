// SPDX-License-Identifier: Apache-2.0
// Symbols whose mode message reads but whose data the earlier passes sample
// with too many wrong modules (compact 4-layer symbols under 30-35 degrees
// of perspective): the refit pass reads them once the mapping follows the
// module edges out from the bullseye. Round trips through the camera path;
// the bytes must match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/roundtrip/SecondPassFrames.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

TEST(ModuleEdgePass, ReadsCompactSymbolsTheEarlierSamplingsGetWrong) {
    struct Case {
        const char* payload;
        double moduleSize, angle, tiltX, tiltY;
        int width, height;
    };
    // none of these read before the pass followed the edges
    const Case cases[] = {
        {"LQOWVVFKHDAGPMZPYLPQWDRZ", 11, 11, 35, 0, 610, 610},
        {"JNFCMRSVGQUDMZHUNEQFMURVCFYGNFVPLMOCSMTZNJNWRNYC", 12, 162, -33, -3, 666, 666},
        {"BECKGRODCZQGQXCOKTWIPHAEPCUXN", 5, 291, -29, 1, 320, 277},
        {"FSBFIQOUSJIMOPKVYOONBMQQMFLJXPTLJMDHSCOXKIRJIPEG", 10, 157, -34, -4, 555, 555},
    };
    for (const Case& c : cases) {
        const std::string payload = c.payload;
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, 4);
        SCOPED_TRACE("\"" + payload + "\" at " + std::to_string(c.moduleSize) + " px, " + std::to_string(c.angle) +
                     " deg, tilt " + std::to_string(c.tiltX) + "/" + std::to_string(c.tiltY));
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.tiltX = c.tiltX;
        o.tiltY = c.tiltY;
        o.width = c.width;
        o.height = c.height;
        const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
        const roundtrip::Reading r =
            roundtrip::readPixels(std::vector<unsigned char>(pixels.begin(), pixels.end()), c.width, c.height, true);
        EXPECT_EQ(r.result, 2) << r.status;
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), payload) << r.status;
    }
}

}  // namespace
