// SPDX-License-Identifier: Apache-2.0
// The mapping followed out from the bullseye: from a bullseye mapping a
// fifth of a module off at the bullseye's corners, renders of compact and
// full-range symbols turned steeply away (45-55 degrees) or wrapped round a
// cylinder (60-90 degrees of arc, where the plane mapping alone is modules
// off at the sides) sample without a module error and decode to the
// encoded bytes without a correction. Frames without a symbol give no fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/locate/ProjectiveMapping.h"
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

}  // namespace
