// SPDX-License-Identifier: Apache-2.0
// The stages of the blurred-symbol pass on renders blurred by a Gaussian of
// 0.3-0.7 module: the bullseye fit on gray levels finds the mapping that
// the ring fills lose, and the blur-aware module decisions recover the
// modules that a neighbourhood threshold calls wrongly.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/passes/blur/BullseyeFit.h"
#include "core/passes/refit/GridRefit.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/passes/blur/ModuleDeblur.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::BullseyeMapping;
using AztecCore::Barcode::SymbolCorners;

struct BlurCase {
    int sizeOption;
    double moduleSize, angle, blurModules;  // blur sigma in modules
};

struct Rendered {
    vorlix_test::ModuleMatrix m;
    vorlix_test::RenderOptions o;
    std::vector<uint8_t> pixels;
};

Rendered render(const BlurCase& c, const std::string& payload) {
    Rendered r;
    r.m = vorlix_test::encodeAztec(payload, c.sizeOption);
    r.o.moduleSize = c.moduleSize;
    r.o.angleDeg = c.angle;
    r.o.blurSigma = c.blurModules * c.moduleSize;
    r.o.offsetX = 3.3;
    r.o.offsetY = -2.1;
    r.o.width = r.o.height = std::max(240, static_cast<int>((r.m.width + 12) * c.moduleSize * 1.5));
    if (!r.m.empty()) r.pixels = vorlix_test::renderFrame(r.m, r.o);
    return r;
}

std::string describe(const BlurCase& c) {
    return "size " + std::to_string(c.sizeOption) + ", " + std::to_string(c.moduleSize) + " px, " +
           std::to_string(c.angle) + " deg, blur " + std::to_string(c.blurModules) + " module";
}

int errorsOf(const std::vector<std::vector<bool>>& grid, const vorlix_test::ModuleMatrix& m) {
    int errors = 0;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) errors += grid[x][y] != m.at(x, y);
    return errors;
}

TEST(BullseyeFit, FindsTheMappingOfBlurredBullseyes) {
    const BlurCase cases[] = {
        {1, 5, 0, 0.3},  {2, 4, 0, 0.6},   {4, 6, 30, 0.5},  {3, 3.5, 62, 0.55},
        {6, 5, 0, 0.6},  {12, 4.5, 12, 0.55}, {20, 3.8, 80, 0.6}, {9, 8, 45, 0.4},
    };
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(describe(c));
        const Rendered r = render(c, "FIT " + std::to_string(c.sizeOption));
        ASSERT_FALSE(r.pixels.empty());
        const AztecCore::Image::GrayBuf gray(r.pixels.data(), r.o.width, r.o.height);
        double cx = 0, cy = 0;
        vorlix_test::moduleToImage(r.m, r.o, 0, 0, cx, cy);
        // a start nearly half a module off, as the centre finder can leave it
        BullseyeMapping fit;
        ASSERT_TRUE(AztecCore::Barcode::fitBullseye(
            gray, AztecCore::Math::PointF(cx + 0.4 * c.moduleSize, cy - 0.3 * c.moduleSize), 20, fit));
        EXPECT_GT(fit.correlation, 0.75);
        // the ring corners four modules out within 0.4 module (blur pulls the
        // best correlation a few percent inward)
        for (const double u : {-4.0, 4.0})
            for (const double v : {-4.0, 4.0}) {
                double x = 0, y = 0;
                vorlix_test::moduleToImage(r.m, r.o, u, v, x, y);
                const AztecCore::Math::PointF p = fit.at(u, v);
                EXPECT_LT(std::hypot(p.x - x, p.y - y), 0.4 * c.moduleSize) << "module " << u << "/" << v;
            }
    }
}

TEST(BullseyeFit, RefusesFramesWithoutRings) {
    std::mt19937 rng(5);
    std::vector<uint8_t> noise(320 * 240), flat(320 * 240, 128), stripes(320 * 240);
    for (auto& v : noise) v = static_cast<uint8_t>(rng() % 256);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) stripes[static_cast<size_t>(y) * 320 + x] = (x / 5) % 2 ? 220 : 30;
    for (const auto* frame : {&noise, &flat, &stripes}) {
        const AztecCore::Image::GrayBuf gray(frame->data(), 320, 240);
        BullseyeMapping fit;
        EXPECT_FALSE(AztecCore::Barcode::fitBullseye(gray, AztecCore::Math::PointF(160, 120), 20, fit));
    }
    BullseyeMapping fit;
    EXPECT_FALSE(AztecCore::Barcode::fitBullseye(AztecCore::Image::GrayBuf(), AztecCore::Math::PointF(0, 0), 20, fit));
    const AztecCore::Image::GrayBuf gray(flat.data(), 320, 240);
    EXPECT_FALSE(AztecCore::Barcode::fitBullseye(gray, AztecCore::Math::PointF(NAN, 3), 20, fit));
}

// Under the true mapping, the neighbourhood decisions leave up to hundreds
// of module errors at 0.6-0.7 module of blur; the blur-aware ones leave a
// handful at most, and the grid decodes.
TEST(ModuleDeblur, BlurredModulesDecideWithoutErrors) {
    const BlurCase cases[] = {
        {1, 5, 0, 0.6},  {2, 4.5, 0, 0.7}, {4, 5, 0, 0.65}, {6, 4, 0, 0.6},
        {9, 5.5, 0, 0.7}, {12, 4, 0, 0.6}, {16, 5, 0, 0.65},
    };
    int plainErrors = 0;
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(describe(c));
        const std::string payload = "DEBLUR " + std::to_string(c.sizeOption * 104729);
        const Rendered r = render(c, payload);
        ASSERT_FALSE(r.pixels.empty());
        const AztecCore::Image::GrayBuf gray(r.pixels.data(), r.o.width, r.o.height);
        const double R = r.m.width / 2;
        const double u[4] = {-R, R, R, -R}, v[4] = {-R, -R, R, R};
        SymbolCorners corners;
        for (int k = 0; k < 4; ++k) vorlix_test::moduleToImage(r.m, r.o, u[k], v[k], corners.p[k].x, corners.p[k].y);
        const auto samples = AztecCore::Barcode::sampleModules(gray, r.m.width, corners);
        const auto plain = AztecCore::Barcode::decideModules(samples);
        const auto deblurred = AztecCore::Barcode::deblurModules(samples, plain);
        const int before = errorsOf(plain, r.m), after = errorsOf(deblurred, r.m);
        plainErrors += before;
        // a pair of modules can hold each other in the wrong shades
        EXPECT_LE(after, 5);
        EXPECT_LE(after, before);
        const AztecCore::Barcode::ModuleDecoding d = AztecCore::Barcode::decodeModules(deblurred);
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), payload) << d.reason;
    }
    EXPECT_GT(plainErrors, 0) << "the cases no longer need the blur model";
}

TEST(ModuleDeblur, LeavesUnfittableSamplesAsTheyWere) {
    const AztecCore::Barcode::ModuleSamples flat(15, std::vector<double>(15, 100.0));
    std::vector<std::vector<bool>> start(15, std::vector<bool>(15, false));
    start[3][4] = true;
    EXPECT_EQ(AztecCore::Barcode::deblurModules(flat, start), start);
    // shapes that do not match are returned as given
    const std::vector<std::vector<bool>> other(3, std::vector<bool>(3, true));
    EXPECT_EQ(AztecCore::Barcode::deblurModules(flat, other), other);
    EXPECT_TRUE(AztecCore::Barcode::deblurModules({}, {}).empty());
}

}  // namespace
