// SPDX-License-Identifier: Apache-2.0
// The small-bullseye search: the centre of bullseyes of 2-3 px modules at
// any turn, close enough for the gray-level fit to start from, and nothing
// from frames without rings.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/passes/blur/BullseyeFit.h"
#include "core/passes/small_modules/SmallBullseye.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::findSmallBullseyes;
using AztecCore::Barcode::SmallBullseyeCandidate;
using AztecCore::Math::PointI;

struct SmallCase {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY;
};

// among them the geometry of frames whose bullseye the centre stage misses
const SmallCase kCases[] = {
    {3, 2.45, 185.8, 15, 8},  {4, 2.13, 215.4, -7, 10}, {1, 2.27, 13.5, 12, 7},   {19, 2.01, 278.4, -10, 11},
    {13, 2.3, 25.8, -9, -11}, {8, 2.07, 323.5, -14, 9}, {2, 2.29, 109.5, -7, 14}, {24, 2.18, 330.4, -6, -10},
    {6, 3.0, 45, 30, -20},    {2, 2.0, 0, 0, 0},
};

TEST(SmallBullseye, FindsTheCentreOfSmallModulesAtAnyTurn) {
    for (const SmallCase& c : kCases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + ", " + std::to_string(c.moduleSize) + " px, " +
                     std::to_string(c.angle) + " deg");
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("small " + std::to_string(c.sizeOption), c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.offsetX = c.offsetX;
        o.offsetY = c.offsetY;
        const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(pixels.data(), o.width, o.height);
        double cx = 0, cy = 0;
        vorlix_test::moduleToImage(m, o, 0, 0, cx, cy);
        const std::vector<SmallBullseyeCandidate> found = findSmallBullseyes(gray, PointI(320, 240), 48, 4);
        ASSERT_FALSE(found.empty());
        // the likeliest one, within a module, and the fit starting there lands on the bullseye
        const SmallBullseyeCandidate& best = found.front();
        EXPECT_LT(std::hypot(best.centre.x - cx, best.centre.y - cy), c.moduleSize);
        EXPECT_GT(best.ringPx, 0.9 * c.moduleSize);
        EXPECT_LT(best.ringPx, 1.5 * c.moduleSize);
        AztecCore::Barcode::BullseyeMapping fit;
        ASSERT_TRUE(AztecCore::Barcode::fitBullseye(gray, best.centre, 1.1 * best.ringPx + 0.3, fit));
        EXPECT_GT(fit.correlation, 0.9);
        EXPECT_LT(std::hypot(fit.centre.x - cx, fit.centre.y - cy), 0.3 * c.moduleSize);
    }
}

TEST(SmallBullseye, FindsNothingWithoutRings) {
    std::vector<uint8_t> flat(640 * 480, 128), stripes(640 * 480), checks(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            stripes[static_cast<size_t>(y) * 640 + x] = (x / 2) % 2 ? 220 : 30;
            checks[static_cast<size_t>(y) * 640 + x] = (x / 2 + y / 2) % 2 ? 220 : 30;
        }
    for (const auto* frame : {&flat, &stripes}) {
        const AztecCore::Image::GrayBuf gray(frame->data(), 640, 480);
        EXPECT_TRUE(findSmallBullseyes(gray, PointI(320, 240), 48, 4).empty());
    }
    // a checkerboard shows rings along rows and columns, and is symmetric:
    // the gray-level fit is what refuses it
    const AztecCore::Image::GrayBuf board(checks.data(), 640, 480);
    for (const SmallBullseyeCandidate& c : findSmallBullseyes(board, PointI(320, 240), 48, 4)) {
        AztecCore::Barcode::BullseyeMapping fit;
        EXPECT_FALSE(AztecCore::Barcode::fitBullseye(board, c.centre, 1.1 * c.ringPx + 0.3, fit) &&
                     fit.correlation >= 0.75)
            << c.centre.x << "/" << c.centre.y << ": " << fit.correlation;
    }
    // the window may reach past the frame, or lie outside it
    const AztecCore::Image::GrayBuf gray(flat.data(), 640, 480);
    EXPECT_TRUE(findSmallBullseyes(gray, PointI(5000, -300), 48, 4).empty());
    EXPECT_TRUE(findSmallBullseyes(gray, PointI(0, 0), 1000, 4).empty());
    EXPECT_TRUE(findSmallBullseyes(AztecCore::Image::GrayBuf(), PointI(0, 0), 48, 4).empty());
}

}  // namespace
