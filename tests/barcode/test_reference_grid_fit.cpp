// SPDX-License-Identifier: Apache-2.0
// The reference-grid fit: from the bullseye mapping extrapolated to the
// corners of large full-range symbols (a percent or two off in scale, a
// fraction of a module in shift, which puts the corners modules off), the
// fitted corners land within a quarter module, sharp or blurred.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/passes/refit/ReferenceGridFit.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::SymbolCorners;

TEST(ReferenceGridFit, FollowsTheGridOutToTheCorners) {
    struct Case {
        int sizeOption;
        double moduleSize, angle, blurModules;
        double shift, scale;  // start error: modules along x and y, factor
    };
    const Case cases[] = {
        {12, 5, 0, 0.3, 0.3, 1.02},    {14, 4, 10, 0.5, -0.3, 0.985}, {20, 4.5, 0, 0.6, 0.25, 1.015},
        {26, 3.8, 33, 0.4, -0.2, 1.01}, {36, 3.5, 0, 0.5, 0.3, 0.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + ", blur " + std::to_string(c.blurModules));
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("GRID " + std::to_string(c.sizeOption), c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.blurSigma = c.blurModules * c.moduleSize;
        o.width = o.height = static_cast<int>((m.width + 10) * c.moduleSize * 1.5);
        o.supersample = 2;
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        const AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
        const double R = m.width / 2;
        const double u[4] = {-R, R, R, -R}, v[4] = {-R, -R, R, R};
        SymbolCorners start, truth, fitted;
        for (int k = 0; k < 4; ++k) {
            vorlix_test::moduleToImage(m, o, u[k], v[k], truth.p[k].x, truth.p[k].y);
            vorlix_test::moduleToImage(m, o, c.scale * u[k] + c.shift, c.scale * v[k] + c.shift, start.p[k].x,
                                       start.p[k].y);
        }
        ASSERT_TRUE(AztecCore::Barcode::fitToReferenceGrid(gray, m.width, start, fitted));
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(std::hypot(fitted.p[k].x - truth.p[k].x, fitted.p[k].y - truth.p[k].y), 0.25 * c.moduleSize)
                << "corner " << k;
    }
}

TEST(ReferenceGridFit, RefusesWhatItCannotFit) {
    const std::vector<uint8_t> flat(200 * 200, 200);
    const AztecCore::Image::GrayBuf gray(flat.data(), 200, 200);
    SymbolCorners start, fitted;
    start.p[0] = {10, 10}, start.p[1] = {190, 10}, start.p[2] = {190, 190}, start.p[3] = {10, 190};
    EXPECT_FALSE(AztecCore::Barcode::fitToReferenceGrid(gray, 15, start, fitted));   // compact size
    EXPECT_FALSE(AztecCore::Barcode::fitToReferenceGrid(gray, 153, start, fitted));  // beyond the largest
    EXPECT_FALSE(AztecCore::Barcode::fitToReferenceGrid(AztecCore::Image::GrayBuf(), 31, start, fitted));
    start.p[2].x = NAN;
    EXPECT_FALSE(AztecCore::Barcode::fitToReferenceGrid(gray, 31, start, fitted));
}

}  // namespace
