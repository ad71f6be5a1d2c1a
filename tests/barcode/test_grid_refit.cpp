// SPDX-License-Identifier: Apache-2.0
// The mapping refit: from a start mapping off by more than half a module in
// shift and by a few percent in scale (as the bullseye mapping extrapolated to
// the symbol's edge can be), clean renders sample without a module error and
// decode to the encoded bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record/FitBudget.h"
#include "core/passes/refit/GridRefit.h"
#include "core/image/BilinearSample.h"
#include "core/image/GrayBuf.h"
#include "core/math/LinearAlgebra.h"
#include "tests/barcode/ExactGrid.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::SymbolCorners;

TEST(GridRefit, CleanRendersSampleWithoutModuleErrorsFromAnOffStart) {
    struct Case {
        int sizeOption;
        double moduleSize, angle, tiltX, tiltY;
        double shiftX, shiftY, scale;  // start error: modules, modules, factor
    };
    const Case cases[] = {
        {1, 5, 0, 0, 0, 0.6, -0.4, 1.03},   {2, 3, 23, 0, 0, -0.5, 0.5, 0.97},
        {3, 8, 0, 20, -20, 0.7, 0.2, 1.04}, {4, 4, 0, 0, 0, -0.6, -0.6, 1.03},
        {4, 7, 41, 0, 0, 0.5, 0.0, 0.96},   {4, 12, 5, 25, 10, 0.3, 0.7, 1.02},
        {6, 4, 17, 0, 0, 0.6, 0.4, 1.02},   {9, 3, 0, 15, 15, -0.4, 0.6, 0.98},
        // wider than the window the search scores: the corners follow from its centre
        {13, 3, 8, 10, 0, 0.5, -0.3, 1.02}, {16, 3, 0, 0, 12, -0.4, 0.4, 0.98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + " at " + std::to_string(c.moduleSize) + " px");
        const std::string payload = "REFIT " + std::to_string(c.sizeOption * 7919);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.tiltX = c.tiltX;
        o.tiltY = c.tiltY;
        o.width = o.height = static_cast<int>((m.width + 12) * c.moduleSize * 1.5);
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);

        const double R = m.width / 2;
        const double u[4] = {-R, R, R, -R}, v[4] = {-R, -R, R, R};
        SymbolCorners start;
        for (int k = 0; k < 4; ++k)
            vorlix_test::moduleToImage(m, o, c.scale * u[k] + c.shiftX, c.scale * v[k] + c.shiftY, start.p[k].x,
                                       start.p[k].y);
        SymbolCorners refit;
        ASSERT_TRUE(AztecCore::Barcode::refitCorners(gray, m.width, c.sizeOption <= 4, start, refit));
        fit_test::expectExactGrid(gray, m, refit, payload);
    }
}

// Every module's sample is the gray level at its centre under the mapping of
// the corners, in [x][y] order, also where perspective and turn make rows
// and columns run askew and where centres fall outside the frame.
TEST(GridRefit, ModuleSamplesAreTheGrayLevelsAtTheMappedCentres) {
    const int W = 97, H = 83;
    std::vector<uint8_t> pixels(static_cast<size_t>(W) * H);
    unsigned state = 12345;
    for (uint8_t& p : pixels) {
        state = state * 1103515245u + 12345u;
        p = static_cast<uint8_t>(state >> 23);
    }
    const AztecCore::Image::GrayBuf gray(pixels.data(), W, H);
    struct Pixels {
        const std::vector<uint8_t>& at;
        int W;
        unsigned get(int x, int y) const { return at[static_cast<size_t>(y) * W + x]; }
    } cells{pixels, W};
    struct Case {
        const char* what;
        int SS;
        SymbolCorners corners;
    };
    const Case cases[] = {
        {"upright", 15, {{{10, 12}, {80, 12}, {80, 70}, {10, 70}}}},
        {"turned in perspective", 19, {{{30, 5}, {90, 30}, {60, 78}, {4, 50}}}},
        {"partly outside", 23, {{{-20, -8}, {70, 4}, {110, 95}, {-5, 88}}}},
    };
    for (const Case& c : cases) {
        const AztecCore::Barcode::ModuleSamples s = AztecCore::Barcode::sampleModules(gray, c.SS, c.corners);
        ASSERT_EQ(static_cast<int>(s.size()), c.SS) << c.what;
        const double R = c.SS / 2;
        using AztecCore::Math::PointF;
        const auto t = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
            PointF(-R, -R), PointF(R, -R), PointF(R, R), PointF(-R, R), c.corners.p[0], c.corners.p[1],
            c.corners.p[2], c.corners.p[3]);
        for (int x = 0; x < c.SS; ++x)
            for (int y = 0; y < c.SS; ++y) {
                const PointF m(x - R, y - R);
                PointF p;
                t.transform(&m, &p);
                EXPECT_NEAR(s[static_cast<size_t>(x)][static_cast<size_t>(y)],
                            AztecCore::Image::bilinearSample(cells, W, H, p.x, p.y), 1e-9)
                    << c.what << " module " << x << ", " << y;
            }
    }
}

// A pass's fits stop once its budget is spent, whatever they are given:
// the same refit again and again ends after a few.
TEST(GridRefit, RefitsStopOnceTheirBudgetIsSpent) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("BUDGET", 9);
    ASSERT_FALSE(m.empty());
    vorlix_test::RenderOptions o;
    o.moduleSize = 3;
    o.width = o.height = static_cast<int>((m.width + 12) * o.moduleSize * 1.5);
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
    const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
    const double R = m.width / 2;
    const double u[4] = {-R, R, R, -R}, v[4] = {-R, -R, R, R};
    SymbolCorners start, refit;
    for (int k = 0; k < 4; ++k) vorlix_test::moduleToImage(m, o, u[k], v[k], start.p[k].x, start.p[k].y);

    AztecCore::Barcode::FitBudget fits;
    constexpr int tries = 100;
    int fitted = 0;
    while (fitted < tries && AztecCore::Barcode::refitCorners(gray, m.width, false, start, refit, &fits)) ++fitted;
    EXPECT_GE(fitted, 1);
    EXPECT_LT(fitted, tries);
    EXPECT_FALSE(fits.allows());
    // without a budget the refit still runs
    EXPECT_TRUE(AztecCore::Barcode::refitCorners(gray, m.width, false, start, refit));
}

}  // namespace
