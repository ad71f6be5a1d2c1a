// SPDX-License-Identifier: Apache-2.0
// Round trips of symbols of small modules (1.5-2.4 px) well away from the
// frame centre, as a phone's preview frame holds them: read back through
// read() (the camera path) and readPhoto() (standard verification) with
// the bytes encoded, the corners read() reports around the symbol where it
// was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace {

using ZELBarcodeReader::Height;
using ZELBarcodeReader::ImageView;
using ZELBarcodeReader::ReadStatus;
using ZELBarcodeReader::Width;

struct FarCase {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY;
    int width, height;
};

// most of them beyond the reach of the passes that start near the centre
const FarCase kCases[] = {
    {10, 1.5, 12.0, -170, 60, 640, 480},   {5, 1.6, 75.0, 150, -95, 640, 480},  {12, 1.8, 200.0, 120, 110, 640, 480},
    {18, 1.9, 310.0, -130, -90, 640, 480}, {4, 2.1, 45.0, 190, 20, 640, 480},  {24, 2.2, 160.0, -300, 150, 1280, 720},
    {8, 2.4, 250.0, 40, -150, 640, 480},  {15, 1.7, 95.0, -160, 100, 640, 480},
};

TEST(WholeFrame, SmallModulesFarFromTheCentreReadBack) {
    uint32_t seed = 31000;
    for (const FarCase& c : kCases) {
        std::mt19937 rng(++seed);
        const std::string payload = roundtrip::payloadFor(c.sizeOption, rng);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.width = c.width;
        o.height = c.height;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.offsetX = c.offsetX;
        o.offsetY = c.offsetY;
        o.blurSigma = 0.4;
        o.noiseSigma = 3;
        o.seed = seed;
        const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
        const std::vector<unsigned char> frame(g.begin(), g.end());
        char d[160];
        std::snprintf(d, sizeof d, "SEED=%u: size option %d, %.2f px, %.1f deg, offset %.0f/%.0f", seed, c.sizeOption,
                      c.moduleSize, c.angle, c.offsetX, c.offsetY);
        SCOPED_TRACE(d);
        const std::vector<unsigned char> expected(payload.begin(), payload.end());
        const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
        const ImageView view = ImageView::gray(frame, Width{o.width}, Height{o.height});
        const ZELBarcodeReader::ReadResult camera = reader->read(view);
        EXPECT_EQ(camera.status, ReadStatus::Read);
        EXPECT_EQ(camera.bytes, expected);
        // the corners lie around the symbol's centre, about half its diagonal
        // away (a crop's record left unmoved, or moved at the wrong scale,
        // would be far off)
        EXPECT_TRUE(camera.cornersKnown);
        if (!camera.cornersKnown) continue;
        double cx = 0, cy = 0;
        vorlix_test::moduleToImage(m, o, 0, 0, cx, cy);
        const double halfDiagonal = m.width * c.moduleSize / std::sqrt(2.0);
        double mx = 0, my = 0;
        for (const auto& corner : camera.corners) {
            mx += corner.x / 4;
            my += corner.y / 4;
            EXPECT_NEAR(std::hypot(corner.x - cx, corner.y - cy), halfDiagonal, 0.1 * halfDiagonal + 2 * c.moduleSize);
        }
        EXPECT_LT(std::hypot(mx - cx, my - cy), 2 * c.moduleSize);
        // the photograph path searches the whole frame under the standard policy alone
        ZELBarcodeReader::ReadOptions standard;
        standard.verification = ZELBarcodeReader::Verification::Standard;
        EXPECT_EQ(reader->readPhoto(view, standard).bytes, expected);
    }
}

}  // namespace
