// SPDX-License-Identifier: Apache-2.0
// The mapping followed out from the bullseye: from a bullseye mapping a
// fifth of a module off at the bullseye's corners, renders of compact and
// full-range symbols turned steeply away (45-55 degrees) or wrapped round a
// cylinder (60-90 degrees of arc, where the plane mapping alone is modules
// off at the sides) sample without a module error and decode to the
// encoded bytes without a correction. Steep bullseyes measured by rays
// from a centre a pixel or two off give a mapping within a fraction of a
// module of the true one. Frames without a symbol give no fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/locate/ProjectiveMapping.h"
#include "core/locate/RayBullseye.h"
#include "core/math/LinearAlgebra.h"
#include "core/passes/refit/GridRefit.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Math::PointF;

struct Pose {
    double moduleSize, angle, tiltX, tiltY, arcDeg;
};

vorlix_test::RenderOptions renderOptions(const vorlix_test::ModuleMatrix& m, const Pose& p) {
    vorlix_test::RenderOptions o;
    o.moduleSize = p.moduleSize;
    o.angleDeg = p.angle;
    o.tiltX = p.tiltX;
    o.tiltY = p.tiltY;
    o.cylinderArcDeg = p.arcDeg;
    o.shading = p.arcDeg > 0 ? 0.3 : 0;
    o.width = o.height = std::max(240, static_cast<int>((m.width + 12) * p.moduleSize * 1.8));
    return o;
}

PointF imageOf(const vorlix_test::ModuleMatrix& m, const vorlix_test::RenderOptions& o, double u, double v) {
    PointF p;
    vorlix_test::moduleToImage(m, o, u, v, p.x, p.y);
    return p;
}

// A record of the symbol whose bullseye mapping goes through its corners
// `b` modules out, each moved by `error` modules (a turn of the four).
AztecCore::Barcode::BarCode recordOf(const vorlix_test::ModuleMatrix& m, const vorlix_test::RenderOptions& o,
                                     int sizeOption, double error) {
    AztecCore::Barcode::BarCode r;
    r.subtype = sizeOption <= 4 ? AztecCore::Barcode::AztecCompact : AztecCore::Barcode::AztecFullrange;
    r.setL(sizeOption <= 4 ? sizeOption : sizeOption - 4);
    const double b = sizeOption <= 4 ? 4 : 6;
    const double u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
    const double turn[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    PointF measured[4];
    for (int k = 0; k < 4; ++k)
        measured[k] = imageOf(m, o, b * u[k] + error * turn[k][0], b * v[k] + error * turn[k][1]);
    r.moduleMapping = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-b, -b), PointF(b, -b), PointF(b, b), PointF(-b, b), measured[0], measured[1], measured[2],
        measured[3]);
    return r;
}

TEST(ProjectiveMapping, SteepAndCurvedRendersSampleWithoutModuleErrors) {
    struct Case {
        int sizeOption;
        Pose pose;
    };
    const Case cases[] = {
        {2, {5, 0, 50, 0, 0}},     {4, {5, 30, 0, 50, 0}},   {8, {4, 12, 45, 20, 0}},  {12, {4, 200, -40, 35, 0}},
        {20, {4, 75, 50, -15, 0}}, {3, {6, 0, 0, 0, 90}},   {10, {5, 40, 0, 0, 60}},  {16, {4, 110, 0, 0, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + " at " + std::to_string(c.pose.moduleSize) +
                     " px, " + std::to_string(c.pose.angle) + " deg, tilt " + std::to_string(c.pose.tiltX) + "/" +
                     std::to_string(c.pose.tiltY) + ", arc " + std::to_string(c.pose.arcDeg));
        const std::string payload = "FOLLOWED " + std::to_string(c.sizeOption * 131 + c.pose.angle);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        const vorlix_test::RenderOptions o = renderOptions(m, c.pose);
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
        const AztecCore::Barcode::BarCode record = recordOf(m, o, c.sizeOption, 0.2);
        ASSERT_EQ(record.SS(), m.width);

        const auto errorsUnder = [&](const AztecCore::Barcode::ProjectiveMapping& mapping) {
            const auto grid = AztecCore::Barcode::decideModules(AztecCore::Barcode::sampleUnder(gray, m.width, mapping));
            int errors = 0;
            for (int x = 0; x < m.width; ++x)
                for (int y = 0; y < m.height; ++y) errors += grid[x][y] != m.at(x, y);
            return errors;
        };
        // on large symbols and round a can the bullseye mapping alone,
        // extrapolated, is modules off
        AztecCore::Barcode::ProjectiveMapping bullseye;
        bullseye.plane = record.moduleMapping;
        if (m.width >= 45 || c.pose.arcDeg > 0) {
            EXPECT_GT(errorsUnder(bullseye), m.width);
        }

        AztecCore::Barcode::MappingFit fit;
        ASSERT_TRUE(AztecCore::Barcode::followFromBullseye(gray, record, 8'000'000, fit));
        EXPECT_GT(fit.samples, 0);
        EXPECT_EQ(errorsUnder(fit.mapping), 0) << "residual " << fit.residual << ", bent " << fit.mapping.bent;
        const auto grid = AztecCore::Barcode::decideModules(AztecCore::Barcode::sampleUnder(gray, m.width, fit.mapping));
        const AztecCore::Barcode::ModuleDecoding d = AztecCore::Barcode::decodeModules(grid);
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), payload) << d.reason;
        EXPECT_EQ(d.correctedCodewords, 0);
        // a can's sides need the bend; a flat page does not
        if (c.pose.arcDeg >= 80) {
            EXPECT_TRUE(fit.mapping.bent);
        }
        if (c.pose.arcDeg == 0) {
            EXPECT_FALSE(fit.mapping.bent);
        }
    }
}

TEST(ProjectiveMapping, RefusesWhatItCannotFollow) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("FOLLOW", 2);
    ASSERT_FALSE(m.empty());
    const vorlix_test::RenderOptions o = renderOptions(m, {5, 0, 0, 0, 0});
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
    const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
    const AztecCore::Barcode::BarCode record = recordOf(m, o, 2, 0);
    AztecCore::Barcode::MappingFit fit;
    ASSERT_TRUE(AztecCore::Barcode::followFromBullseye(gray, record, 8'000'000, fit));
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(AztecCore::Image::GrayBuf(), record, 8'000'000, fit));
    // no samples to spend
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(gray, record, 0, fit));
    // a light frame: no bullseye contrast
    const std::vector<uint8_t> blank(frame.size(), 200);
    const AztecCore::Image::GrayBuf empty(blank.data(), o.width, o.height);
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(empty, record, 8'000'000, fit));
    AztecCore::Barcode::BarCode bad = record;
    bad.subtype = AztecCore::Barcode::AztecNone;
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(gray, bad, 8'000'000, fit));
    bad = record;
    bad.moduleMapping.c = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(gray, bad, 8'000'000, fit));
    bad = record;
    bad.moduleMapping.a = bad.moduleMapping.b = bad.moduleMapping.d = bad.moduleMapping.e = 0;  // no module size
    EXPECT_FALSE(AztecCore::Barcode::followFromBullseye(gray, bad, 8'000'000, fit));
}

TEST(RayBullseye, SteepBullseyesFromACentreOffTheirMiddle) {
    struct Case {
        int sizeOption;
        Pose pose;
        double offX, offY;  // pixels from the true centre
    };
    const Case cases[] = {
        {2, {5, 0, 55, 0, 0}, 0.8, -0.6},   {6, {6, 35, 50, 20, 0}, -1.2, 0.5}, {9, {4, 70, -30, 50, 0}, 0.4, 1.0},
        {3, {3.5, 15, 0, 0, 0}, 0, 0},      {12, {5, 160, 40, -40, 0}, -0.5, -0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + ", tilt " + std::to_string(c.pose.tiltX) + "/" +
                     std::to_string(c.pose.tiltY));
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("RAYS " + std::to_string(c.sizeOption), c.sizeOption);
        ASSERT_FALSE(m.empty());
        const vorlix_test::RenderOptions o = renderOptions(m, c.pose);
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
        const PointF centre = imageOf(m, o, 0, 0);
        AztecCore::Math::Transformation t;
        ASSERT_TRUE(AztecCore::Barcode::bullseyeFromRays(gray, PointF(centre.x + c.offX, centre.y + c.offY),
                                                         o.width / 4.0, t));
        // the mapping may turn or mirror the symbol (the ring is read in
        // every orientation), so each of its points must land on the true
        // image of some module point of the same ring
        const double moduleArea = std::fabs(t.a * t.e - t.b * t.d);
        EXPECT_NEAR(std::sqrt(moduleArea), c.pose.moduleSize * std::sqrt(std::cos(c.pose.tiltX * M_PI / 180) *
                                                                         std::cos(c.pose.tiltY * M_PI / 180)),
                    0.25 * c.pose.moduleSize);
        for (const auto& q : {PointF(0, 0), PointF(3.5, 3.5), PointF(-3.5, 3.5), PointF(3.5, -3.5), PointF(-3.5, -3.5)}) {
            PointF p;
            t.transform(&q, &p);
            double nearest = 1e9;
            for (const double su : {-1.0, 1.0})
                for (const double sv : {-1.0, 1.0})
                    for (const bool swap : {false, true}) {
                        const PointF truth = swap ? imageOf(m, o, sv * q.y, su * q.x) : imageOf(m, o, su * q.x, sv * q.y);
                        nearest = std::min(nearest, std::hypot(truth.x - p.x, truth.y - p.y));
                    }
            EXPECT_LT(nearest, 0.35 * c.pose.moduleSize) << "module point " << q.x << ", " << q.y;
        }
    }
    // nothing to measure: a light frame, a centre that is not finite
    const std::vector<uint8_t> blank(300 * 300, 200);
    const AztecCore::Image::GrayBuf empty(blank.data(), 300, 300);
    AztecCore::Math::Transformation t;
    EXPECT_FALSE(AztecCore::Barcode::bullseyeFromRays(empty, PointF(150, 150), 60, t));
    EXPECT_FALSE(AztecCore::Barcode::bullseyeFromRays(empty, PointF(std::nan(""), 150), 60, t));
}

}  // namespace
