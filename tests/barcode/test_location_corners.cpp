// SPDX-License-Identifier: Apache-2.0
// Bullseye corner search and refinement on drawn bullseyes and hand-made
// four-level images.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/BarCodeReader.h"
#include "core/locate/RingCorners.h"
#include "tests/barcode/DrawnBullseye.h"

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::LevelImage;
using AztecCore::Barcode::refineRingCorners;
using AztecCore::Barcode::searchRingCorners;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;
using AztecCore::Math::PointI;

namespace {

using drawn_bullseye::bullseyeFrame;
using drawn_bullseye::modulePoint;

// The bullseye stage's order at one start point: centre, corners, refinement.
bool locate(BarCodeReader& e, BarCode& record, const std::shared_ptr<GrayBuf>& frame, bool full,
            PointF* centre = nullptr) {
    e.setGray(frame.get());
    const PointF c = e.findSymbolCenter(&record, PointI(320, 240));
    if (centre) *centre = c;
    record.keyPoints[0] = c;
    if (!e.findBullsEyeCorners(&record, full)) return false;
    e.finetuneBullsEyeCorners(&record);
    return true;
}

int countValue(const LevelImage& g, unsigned int v) {
    int n = 0;
    for (int y = 0; y < g.getHeight(); ++y)
        for (int x = 0; x < g.getWidth(); ++x) n += g.get(x, y) == v;
    return n;
}

::testing::AssertionResult near(const PointF& p, double x, double y, double tol) {
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p.toString() << " is not within " << tol << " of ("
                                         << x << "," << y << ")";
}

}  // namespace

TEST(LocationCorners, FullRangeBullseyeAlone) {
    BarCodeReader e;
    BarCode r;
    PointF centre;
    e.setGray(bullseyeFrame(6, 0.0).get());
    centre = e.findSymbolCenter(&r, PointI(320, 240));
    EXPECT_DOUBLE_EQ(centre.x, 319.5);
    EXPECT_DOUBLE_EQ(centre.y, 239.5);
    r.keyPoints[0] = centre;
    ASSERT_TRUE(e.findBullsEyeCorners(&r, true));
    EXPECT_TRUE(near(r.keyPoints[9], 265, 185, 0));
    EXPECT_TRUE(near(r.keyPoints[10], 374, 185, 0));
    EXPECT_TRUE(near(r.keyPoints[11], 374, 294, 0));
    EXPECT_TRUE(near(r.keyPoints[12], 265, 294, 0));

    e.finetuneBullsEyeCorners(&r);
    // The top fit holds the diagonal pixels (side 0 counts as >= 0), the
    // bottom one does not: 1010 against 990 pixels, hence the uneven y.
    EXPECT_TRUE(near(r.keyPoints[9], 269.335, 189.3366, 5e-4));
    EXPECT_TRUE(near(r.keyPoints[10], 369.665, 189.3366, 5e-4));
    EXPECT_TRUE(near(r.keyPoints[11], 369.665, 289.6667, 5e-4));
    EXPECT_TRUE(near(r.keyPoints[12], 269.335, 289.6667, 5e-4));
    EXPECT_TRUE(e.cornersUsable(&r));

    e.calcBullsEyeBB(&r);
    EXPECT_EQ(r.bbLeft, 232);
    EXPECT_EQ(r.bbRight, 405);
    EXPECT_EQ(r.bbTop, 152);
    EXPECT_EQ(r.bbBottom, 325);
}

TEST(LocationCorners, CompactBullseyeAloneIsTakenForFullRange) {
    // The sixth change on every ray is the step onto the never binarized
    // (still 0, dark) column 399 / row 319 and the border beyond the centre
    // window; the fill then covers that window's light part.
    BarCodeReader e;
    BarCode r;
    e.setGray(bullseyeFrame(4, 0.0).get());
    r.keyPoints[0] = e.findSymbolCenter(&r, PointI(320, 240));
    ASSERT_TRUE(e.findBullsEyeCorners(&r, true));
    EXPECT_TRUE(near(r.keyPoints[9], 241, 161, 0));
    EXPECT_TRUE(near(r.keyPoints[10], 398, 161, 0));
    EXPECT_TRUE(near(r.keyPoints[11], 398, 318, 0));
    EXPECT_TRUE(near(r.keyPoints[12], 241, 318, 0));

    // asked for directly, the compact search finds the third ring
    BarCodeReader c;
    BarCode rc;
    ASSERT_TRUE(locate(c, rc, bullseyeFrame(4, 0.0), false));
    const double corners[4][2] = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
    for (int i = 0; i < 4; ++i) {
        const PointF t = modulePoint(corners[i][0], corners[i][1], 0.0);
        EXPECT_TRUE(near(rc.keyPoints[9 + i], t.x, t.y, 0.5)) << "corner " << 9 + i;
    }
}

TEST(LocationCorners, RotatedBullseyes) {
    // Each quadrant holds one ring corner unless the turn is near 45 degrees;
    // the roles follow the quadrants. At 45 degrees two corners share one
    // quadrant and the quadrilateral gets a very short side.
    struct Case {
        double angle;
        bool found;
    } cases[] = {{20.0, true}, {-20.0, true}, {10.0, true}, {33.0, true}, {45.0, false}};
    for (const Case& c : cases) {
        BarCodeReader e;
        BarCode r;
        const bool found = locate(e, r, bullseyeFrame(6, c.angle), true);
        ASSERT_EQ(found, c.found) << c.angle << " degrees";
        if (!found) {
            for (int i = 9; i <= 12; ++i) EXPECT_TRUE(near(r.keyPoints[i], -1.0, -1.0, 0));
            continue;
        }
        // module points of the corners in the order of the quadrants around
        // the centre: the corner that lies top-left in the image comes first
        for (int i = 9; i <= 12; ++i) {
            const PointF& p = r.keyPoints[i];
            double best = 1e9;
            const double corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
            for (const auto& m : corners) {
                const PointF t = modulePoint(m[0], m[1], c.angle);
                best = std::min(best, std::hypot(p.x - t.x, p.y - t.y));
            }
            EXPECT_LT(best, 1.5) << c.angle << " degrees, corner " << i;
        }
        // roles: 9 top-left, 10 top-right, 11 bottom-right, 12 bottom-left in the image
        const PointF centre(319.5, 239.5);
        EXPECT_TRUE(r.keyPoints[9].x <= centre.x && r.keyPoints[9].y <= centre.y) << c.angle;
        EXPECT_TRUE(r.keyPoints[10].x > centre.x && r.keyPoints[10].y <= centre.y) << c.angle;
        EXPECT_TRUE(r.keyPoints[11].x > centre.x && r.keyPoints[11].y > centre.y) << c.angle;
        EXPECT_TRUE(r.keyPoints[12].x <= centre.x && r.keyPoints[12].y > centre.y) << c.angle;
    }
}

TEST(LocationCorners, AspectOfTheRaySpansAndReferencePoint) {
    // Hand-made four-level image: all light except single dark pixels on the
    // row and the column through q = (300, 300), so the sixth change on each
    // ray falls where the case puts it. With symmetric rays the reference
    // point is on the left ray; every passing case then fills a square.
    struct Case {
        int left, right, up, down;
        bool darkReference;
        bool found;
    } cases[] = {
        {100, 100, 50, 50, false, true},    // spans 200 x 100
        {101, 100, 50, 50, false, false},   // 201 x 100
        {50, 50, 100, 100, false, true},    // 100 x 200
        {50, 50, 101, 100, false, false},   // 100 x 201
        {100, 100, 50, 50, true, false},    // reference point (210, 300) dark
    };
    for (const Case& c : cases) {
        LevelImage mono;
        mono.setSize(600, 600);
        mono.clear(255);
        for (int d : {10, 20}) {
            mono.set(300 - d, 300, 0);
            mono.set(300 + d, 300, 0);
            mono.set(300, 300 - d, 0);
            mono.set(300, 300 + d, 0);
        }
        mono.set(300 - (c.left - 1), 300, 0);
        mono.set(300 + (c.right - 1), 300, 0);
        mono.set(300, 300 - (c.up - 1), 0);
        mono.set(300, 300 + (c.down - 1), 0);
        // the outermost dark stretch of the left ray widened to x 201..215
        if (c.darkReference)
            for (int x = 201; x <= 215; ++x) mono.set(x, 300, 0);
        BarCode r;
        r.keyPoints[0] = PointF(300.0, 300.0);
        r.keyPoints[9] = PointF(1.0, 2.0);  // stale corner of an earlier attempt
        const bool found = searchRingCorners(mono, r, true, false);
        EXPECT_EQ(found, c.found) << c.left << "+" << c.right << " x " << c.up << "+" << c.down;
        if (!found) {
            EXPECT_EQ(countValue(mono, 150), 0) << "rejected before the fill";
            for (int i = 9; i <= 12; ++i) EXPECT_TRUE(near(r.keyPoints[i], -1.0, -1.0, 0));
        }
    }
}

TEST(LocationCorners, RefinementKeepsRoughCornersOfSidesWithoutALine) {
    // Rough square (10,10)-(50,50). Marks: a full top side (y 12) and left
    // side (x 12); the right side holds one pixel, the bottom none.
    BarCodeReader e;
    LevelImage mono;
    mono.setSize(60, 60);
    mono.clear(0);
    for (int i = 16; i <= 44; ++i) {
        mono.set(i, 12, 150);
        mono.set(12, i, 150);
    }
    mono.set(48, 30, 150);
    BarCode r;
    r.ringFill = AztecCore::Barcode::FillWindow{0, 0, 60, 60, true};
    r.keyPoints[9] = PointF(10, 10);
    r.keyPoints[10] = PointF(50, 10);
    r.keyPoints[11] = PointF(50, 50);
    r.keyPoints[12] = PointF(10, 50);
    refineRingCorners(mono, r);
    EXPECT_TRUE(near(r.keyPoints[9], 12.0, 12.0, 1e-9));
    EXPECT_TRUE(near(r.keyPoints[10], 50.0, 10.0, 0));
    EXPECT_TRUE(near(r.keyPoints[11], 50.0, 50.0, 0));
    EXPECT_TRUE(near(r.keyPoints[12], 10.0, 50.0, 0));
    EXPECT_TRUE(e.cornersUsable(&r));

    // no marks at all: every corner stays, and stays finite
    mono.clear(0);
    r.keyPoints[9] = PointF(10, 10);
    refineRingCorners(mono, r);
    EXPECT_TRUE(near(r.keyPoints[9], 10.0, 10.0, 0));
    e.calcBullsEyeBB(&r);
    EXPECT_EQ(r.bbLeft, 10 - 14);  // 4 x 40 / 11 = 14.5
    EXPECT_EQ(r.bbBottom, 50 + 14);
}

TEST(LocationCorners, UsableCornersAreFiniteAndBelowTwoToThe31) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, y;
        bool usable;
    } cases[] = {{269.3, 189.3, true},     {-5.0, 1e9, true},  {2147483647.0, 0, true},
                 {2147483648.0, 0, false}, {0, -2147483648.0, false},
                 {nan, 0, false},          {0, inf, false},    {-inf, 0, false}};
    BarCodeReader e;
    for (const Case& c : cases)
        for (int corner = 9; corner <= 12; ++corner) {
            BarCode r;
            for (int i = 9; i <= 12; ++i) r.keyPoints[i] = PointF(100, 100);
            r.keyPoints[corner] = PointF(c.x, c.y);
            EXPECT_EQ(e.cornersUsable(&r), c.usable) << c.x << "," << c.y << " at " << corner;
        }
    EXPECT_FALSE(e.cornersUsable(nullptr));
}

TEST(LocationCorners, BoundingBox) {
    BarCodeReader e;
    BarCode r;
    r.keyPoints[9] = PointF(100.7, 100.2);
    r.keyPoints[10] = PointF(200.9, 100.5);
    r.keyPoints[11] = PointF(200.3, 200.8);
    r.keyPoints[12] = PointF(100.1, 200.6);
    e.calcBullsEyeBB(&r);
    EXPECT_EQ(r.bbLeft, 63);
    EXPECT_EQ(r.bbRight, 236);
    EXPECT_EQ(r.bbTop, 63);
    EXPECT_EQ(r.bbBottom, 236);
    // corners beyond the int range give a defined (saturated) box, not UB
    r.keyPoints[9] = PointF(-1e300, std::numeric_limits<double>::quiet_NaN());
    r.keyPoints[11] = PointF(1e300, 1e300);
    e.calcBullsEyeBB(&r);
    EXPECT_LE(r.bbLeft, r.bbRight);
}

TEST(LocationCorners, MissingImageOrRecord) {
    BarCodeReader e;
    BarCode r;
    r.keyPoints[10] = PointF(5, 5);
    EXPECT_FALSE(e.findBullsEyeCorners(&r, true));
    EXPECT_TRUE(near(r.keyPoints[10], -1.0, -1.0, 0));
    EXPECT_FALSE(e.findBullsEyeCorners(nullptr, false));
    e.finetuneBullsEyeCorners(nullptr);
    e.calcBullsEyeBB(nullptr);
}
