// SPDX-License-Identifier: Apache-2.0
// The pieces the second search pass adds to the engine: diagonal corners of
// the extreme fill, the half-pixel sampling offset, the wide centre window
// and its own start points.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "core/locate/BarCodeReader.h"
#include "core/locate/BullsEyeStartPoints.h"
#include "tests/barcode/DrawnBullseye.h"
#include "tests/barcode/SamplingFixture.h"

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::BullsEyeStartPoints;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;
using AztecCore::Math::PointI;

namespace {

using drawn_bullseye::modulePoint;

// The full-range bullseye of the location tests.
std::shared_ptr<GrayBuf> bullseyeFrame(double angle) { return drawn_bullseye::bullseyeFrame(6, angle); }

double distance(const PointF& a, const PointF& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(SecondPassStages, DiagonalCornersWhereTheAxisQuadrantsFail) {
    // From 44 to 46 degrees the ring corners are the extremes of the diagonal
    // quadrants; taken clockwise from the top they are the module corners
    // (-5, -5), (5, -5), (5, 5), (-5, 5) turned by the angle.
    for (const double angle : {44.0, 45.0, 46.0}) {
        const auto frame = bullseyeFrame(angle);
        BarCodeReader e;
        BarCode r;
        e.setGray(frame.get());
        r.keyPoints[0] = e.findSymbolCenter(&r, PointI(320, 240));
        const bool axis = e.findBullsEyeCorners(&r, true);
        if (angle == 45.0) {
            EXPECT_FALSE(axis);
        }
        r.keyPoints[0] = e.findSymbolCenter(&r, PointI(320, 240));
        ASSERT_TRUE(e.findBullsEyeCorners(&r, true, true)) << angle << " degrees";
        EXPECT_TRUE(r.diagonalCornersFound);
        e.finetuneBullsEyeCorners(&r);
        ASSERT_TRUE(e.cornersUsable(&r));
        const double m[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        if (axis) continue;  // the axis corners won; their roles are tested elsewhere
        for (int i = 0; i < 4; ++i) {
            // the top corner is module (-5, -5) turned by 45 degrees, and so on clockwise
            EXPECT_LT(distance(r.keyPoints[9 + i], modulePoint(m[i][0], m[i][1], angle)), 1.5)
                << angle << " degrees, corner " << 9 + i << " at " << r.keyPoints[9 + i].toString();
        }
    }
}

TEST(SecondPassStages, AxisCornersStayFirstWhenTheyPass) {
    // With the diagonal option the same fill gives the same corners wherever
    // the axis quadrants already pass.
    for (const double angle : {0.0, 20.0, 33.0}) {
        const auto frame = bullseyeFrame(angle);
        BarCode plain, withDiagonals;
        BarCodeReader a, b;
        a.setGray(frame.get());
        b.setGray(frame.get());
        plain.keyPoints[0] = a.findSymbolCenter(&plain, PointI(320, 240));
        withDiagonals.keyPoints[0] = b.findSymbolCenter(&withDiagonals, PointI(320, 240));
        ASSERT_TRUE(a.findBullsEyeCorners(&plain, true)) << angle;
        ASSERT_TRUE(b.findBullsEyeCorners(&withDiagonals, true, true)) << angle;
        EXPECT_FALSE(plain.diagonalCornersFound);
        for (int i = 9; i <= 12; ++i) {
            EXPECT_EQ(plain.keyPoints[i].x, withDiagonals.keyPoints[i].x) << angle << " corner " << i;
            EXPECT_EQ(plain.keyPoints[i].y, withDiagonals.keyPoints[i].y) << angle << " corner " << i;
        }
    }
}

TEST(SecondPassStages, SamplingOffsetRoundsInsteadOfTruncating) {
    BarCodeReader e;
    sampling_test::loadFrame(e, 32, 16, [](int x, int y) { return x + 32 * y; });
    sampling_test::Affine identity;
    sampling_test::setAffine(e, identity);
    EXPECT_EQ(e.getPixel(10.6, 3.2), 10u + 32u * 3u);
    EXPECT_EQ(e.getPixel(10.4, 3.6), 10u + 32u * 3u);
    e.sampleThrough(e.sampling(), 0.5);
    EXPECT_EQ(e.getPixel(10.6, 3.2), 11u + 32u * 3u);
    EXPECT_EQ(e.getPixel(10.4, 3.6), 10u + 32u * 4u);
    EXPECT_EQ(e.getPixel(31.6, 0.0), GrayBuf::outside);  // rounds off the right edge
    // a new frame starts without the offset again
    sampling_test::loadFrame(e, 32, 16, [](int x, int y) { return x + 32 * y; });
    EXPECT_EQ(e.getPixel(10.6, 3.2), 10u + 32u * 3u);
    EXPECT_EQ(e.getPixel(10.4, 3.6), 10u + 32u * 3u);
}

TEST(SecondPassStages, CentreWindowDivisor) {
    const auto frame = bullseyeFrame(0.0);
    BarCodeReader e;
    BarCode r;
    e.setGray(frame.get());
    const PointF wide = e.findSymbolCenter(&r, PointI(320, 240), 3);
    EXPECT_LT(distance(wide, PointF(319.5, 239.5)), 0.5);
    // On a uniform frame the fill covers the window's interior: radius
    // 479 / 6 = 79 in the first pass, 479 / 3 = 159 with divisor 3; a divisor
    // below 1 falls back to the first pass's window.
    auto uniform = std::make_shared<GrayBuf>();
    uniform->setSize(640, 480);
    uniform->clear(128);
    const struct {
        int divisor, radius;
    } windows[] = {{6, 79}, {3, 159}, {0, 79}};
    for (const auto& w : windows) {
        BarCodeReader u;
        u.setGray(uniform.get());
        const PointF c = u.findSymbolCenter(&r, PointI(320, 240), w.divisor);
        EXPECT_DOUBLE_EQ(c.x, 320.0) << w.divisor;
        int marks = 0, left = 640, top = 480, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (u.levels()->get(x, y) == 140) {
                    ++marks;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int inner = 2 * w.radius - 1;
        EXPECT_EQ(marks, inner * inner) << w.divisor;
        EXPECT_EQ(left, 320 - w.radius + 1) << w.divisor;
        EXPECT_EQ(top, 240 - w.radius + 1) << w.divisor;
        EXPECT_EQ(bottom, 240 + w.radius - 1) << w.divisor;
    }
}

TEST(SecondPassStages, StartPointsCoverBothRingsOnce) {
    const PointI c(320, 240);
    const auto points = BullsEyeStartPoints::everyPointAround(c);
    EXPECT_EQ(points[0].x, 320);
    EXPECT_EQ(points[0].y, 240);
    std::set<std::pair<int, int>> seen;
    for (const PointI& p : points) {
        EXPECT_EQ((p.x - c.x) % 24, 0);
        EXPECT_EQ((p.y - c.y) % 24, 0);
        EXPECT_LE(std::abs(p.x - c.x), 48);
        EXPECT_LE(std::abs(p.y - c.y), 48);
        seen.insert({p.x - c.x, p.y - c.y});
    }
    EXPECT_EQ(seen.size(), 25u);  // the whole 5 x 5 grid, each point once
    for (const PointI& p : BullsEyeStartPoints::around(c)) EXPECT_EQ(seen.count({p.x - c.x, p.y - c.y}), 1u);
    // ring 1 before ring 2
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(std::max(std::abs(points[i].x - c.x), std::abs(points[i].y - c.y)), 24) << i;
    // far outside any frame the coordinates saturate instead of overflowing
    const auto far = BullsEyeStartPoints::everyPointAround(PointI(2147483600, -2147483600));
    EXPECT_EQ(far[24].x, 2147483600 - 48);
}
