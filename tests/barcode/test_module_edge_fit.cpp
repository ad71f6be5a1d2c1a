// SPDX-License-Identifier: Apache-2.0
// The fit to the module edges: from a start mapping through bullseye corners
// a fifth to a third of a module off, extrapolated (so that it is modules
// off at the symbol's corners, as the data stage's mapping can be), clean renders of compact and full-range symbols at 3-12 px per
// module, upright, rotated and under perspective up to 35 degrees, sample
// without a module error and decode to the encoded bytes without a
// correction. Frames without the symbol's edges give no fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/passes/refit/ModuleEdgeFit.h"
#include "core/image/GrayBuf.h"
#include "core/math/LinearAlgebra.h"
#include "tests/barcode/ExactGrid.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::SymbolCorners;

struct Pose {
    double moduleSize, angle, tiltX, tiltY;
};

vorlix_test::RenderOptions renderOptions(const vorlix_test::ModuleMatrix& m, const Pose& p) {
    vorlix_test::RenderOptions o;
    o.moduleSize = p.moduleSize;
    o.angleDeg = p.angle;
    o.tiltX = p.tiltX;
    o.tiltY = p.tiltY;
    o.width = o.height = std::max(240, static_cast<int>((m.width + 12) * p.moduleSize * 1.6));
    return o;
}

TEST(ModuleEdgeFit, CleanRendersSampleWithoutModuleErrorsFromTheBullseyeExtrapolated) {
    struct Case {
        int sizeOption;
        Pose pose;
        // error of the bullseye corners (modules 4 out on compact symbols, 6
        // on full-range ones) the start mapping goes through: a pattern of
        // the four corners, scaled
        int pattern;
        double error;
    };
    const Case cases[] = {
        {1, {3, 0, 0, 0}, 0, 0.2},       {2, {3, 23, 0, 0}, 1, 0.2},     {3, {4, 0, 30, -10}, 2, 0.25},
        {4, {3, 11, 35, 0}, 3, 0.2},     {4, {5, 200, -20, 25}, 0, 0.25}, {4, {8, 0, 0, 0}, 1, 0.3},
        {4, {12, 67, 24, -24}, 2, 0.25}, {3, {10, 143, -35, 5}, 3, 0.3}, {5, {4, 17, 0, 0}, 0, 0.25},
        {8, {3, 0, 20, 20}, 1, 0.2},
    };
    // per corner (top-left, top-right, bottom-right, bottom-left) du, dv
    const double patterns[4][4][2] = {
        {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},    // a turn
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},  // bent
        {{1, 1}, {0, 0}, {-1, -1}, {0, 0}},    // one diagonal shorter
        {{-1, 0}, {1, 0}, {0, 1}, {0, -1}},    // mixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + " at " + std::to_string(c.pose.moduleSize) + " px, " +
                     std::to_string(c.pose.angle) + " deg, tilt " + std::to_string(c.pose.tiltX) + "/" +
                     std::to_string(c.pose.tiltY));
        const std::string payload = "E" + std::to_string(c.sizeOption * 97 + static_cast<int>(c.pose.moduleSize));
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        const vorlix_test::RenderOptions o = renderOptions(m, c.pose);
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);

        const double b = c.sizeOption <= 4 ? 4 : 6, R = m.width / 2;
        const double u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
        AztecCore::Math::PointF measured[4];
        for (int k = 0; k < 4; ++k)
            vorlix_test::moduleToImage(m, o, b * u[k] + c.error * patterns[c.pattern][k][0],
                                       b * v[k] + c.error * patterns[c.pattern][k][1], measured[k].x, measured[k].y);
        const AztecCore::Math::Transformation t = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
            AztecCore::Math::PointF(-b, -b), AztecCore::Math::PointF(b, -b), AztecCore::Math::PointF(b, b),
            AztecCore::Math::PointF(-b, b), measured[0], measured[1], measured[2], measured[3]);
        SymbolCorners start;
        for (int k = 0; k < 4; ++k) {
            const AztecCore::Math::PointF corner(R * u[k], R * v[k]);
            t.transform(&corner, &start.p[k]);
        }
        SymbolCorners fitted;
        ASSERT_TRUE(AztecCore::Barcode::fitToModuleEdges(gray, m.width, c.sizeOption <= 4, start, fitted));
        fit_test::expectExactGrid(gray, m, fitted, payload);
    }
}

TEST(ModuleEdgeFit, RefusesWhatItCannotFit) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("EDGES", 2);
    ASSERT_FALSE(m.empty());
    const vorlix_test::RenderOptions o = renderOptions(m, {5, 0, 0, 0});
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
    const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
    const double R = m.width / 2;
    SymbolCorners start;
    vorlix_test::moduleToImage(m, o, -R, -R, start.p[0].x, start.p[0].y);
    vorlix_test::moduleToImage(m, o, R, -R, start.p[1].x, start.p[1].y);
    vorlix_test::moduleToImage(m, o, R, R, start.p[2].x, start.p[2].y);
    vorlix_test::moduleToImage(m, o, -R, R, start.p[3].x, start.p[3].y);
    SymbolCorners fitted;
    ASSERT_TRUE(AztecCore::Barcode::fitToModuleEdges(gray, m.width, true, start, fitted));
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, 13, true, start, fitted));   // below the smallest
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, 20, true, start, fitted));   // even
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, 153, false, start, fitted)); // beyond the largest
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(AztecCore::Image::GrayBuf(), m.width, true, start, fitted));
    // a light frame: no bullseye contrast, no edges
    const std::vector<uint8_t> blank(frame.size(), 200);
    const AztecCore::Image::GrayBuf empty(blank.data(), o.width, o.height);
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(empty, m.width, true, start, fitted));
    SymbolCorners bad = start;
    bad.p[2].x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, m.width, true, bad, fitted));
    bad = start;
    bad.p[1].y = 1e300;
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, m.width, true, bad, fitted));
    // all four corners on one point: no module size
    for (auto& p : bad.p) p = start.p[0];
    EXPECT_FALSE(AztecCore::Barcode::fitToModuleEdges(gray, m.width, true, bad, fitted));
}

}  // namespace
