// SPDX-License-Identifier: Apache-2.0
// The local-contrast flattening: modules keep their class across a shadow
// edge and under a highlight, faint patterns get a full swing, flat areas
// turn light, and only the given rectangle changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/passes/uneven_light/LocalContrast.h"
#include "core/image/GrayBuf.h"

namespace {

using AztecCore::Barcode::LocalLight;
using AztecCore::Barcode::flattenLocalContrast;
using AztecCore::Image::GrayBuf;

constexpr int kSide = 96, kModule = 4, kRadius = 6;

// A checkerboard of 4 px modules, dark and light as given, times `gain(x, y)`
// (a shadow) or plus a share `glare(x, y)` of the way to white (a highlight).
template <class Gain, class Glare>
std::vector<unsigned char> checkerboard(int dark, int light, Gain gain, Glare glare) {
    std::vector<unsigned char> px(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double v = ((x / kModule + y / kModule) % 2 == 0) ? dark : light;
            v *= gain(x, y);
            v += (255 - v) * glare(x, y);
            px[static_cast<size_t>(y) * kSide + x] = static_cast<unsigned char>(std::lround(v));
        }
    return px;
}

bool isDarkModule(int x, int y) { return (x / kModule + y / kModule) % 2 == 0; }

// Every module centre pixel on the right side of 128 after flattening.
int misclassified(GrayBuf& g) {
    int wrong = 0;
    for (int y = kModule / 2; y < kSide; y += kModule)
        for (int x = kModule / 2; x < kSide; x += kModule)
            if ((g.get(x, y) < 128) != isDarkModule(x, y)) ++wrong;
    return wrong;
}

TEST(LocalContrast, ModulesKeepTheirClassUnderUnevenLight) {
    const auto none = [](int, int) { return 0.0; };
    const auto even = [](int, int) { return 1.0; };
    struct Case {
        const char* what;
        std::vector<unsigned char> pixels;
        LocalLight light;
    };
    const Case cases[] = {
        // a hard shadow edge taking 60 % of the light, through the middle
        {"shadow edge", checkerboard(30, 220, [](int x, int) { return x < kSide / 2 ? 1.0 : 0.4; }, none),
         LocalLight::Linear},
        // 20 gray levels with no other change
        {"faint", checkerboard(120, 140, even, none), LocalLight::Linear},
        // a highlight taking 85 % of the way to white over a disc, with a rim
        {"highlight", checkerboard(30, 220, even, [](int x, int y) {
             const double r = std::hypot(x - kSide / 2.0, y - kSide / 2.0) / 24.0;
             return 0.85 * (r <= 0.8 ? 1.0 : r >= 1.3 ? 0.0 : (1.3 - r) / 0.5);
         }),
         LocalLight::Highlight},
    };
    for (const Case& c : cases) {
        GrayBuf g(c.pixels, kSide, kSide);
        flattenLocalContrast(g, kRadius, c.light);
        EXPECT_EQ(misclassified(g), 0) << c.what;
    }
}

TEST(LocalContrast, FaintPatternsGetAFullSwingAndFlatAreasTurnLight) {
    const auto even = [](int, int) { return 1.0; };
    const auto none = [](int, int) { return 0.0; };
    GrayBuf faint(checkerboard(120, 140, even, none), kSide, kSide);
    flattenLocalContrast(faint, kRadius);
    // the engine's grid search wants 16 levels either side of the middle
    EXPECT_LT(faint.get(kSide / 2 + 2, kSide / 2 + 2), 128u - 16u);
    EXPECT_GT(faint.get(kSide / 2 + 6, kSide / 2 + 2), 128u + 16u);

    // paper with a little noise: light, whatever its level
    for (const int level : {60, 200}) {
        std::vector<unsigned char> px(static_cast<size_t>(kSide) * kSide);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(level + (i * 7919 % 5) - 2);
        GrayBuf flat(px, kSide, kSide);
        flattenLocalContrast(flat, kRadius);
        for (int y = 0; y < kSide; y += 7)
            for (int x = 0; x < kSide; x += 7) EXPECT_GE(flat.get(x, y), 128u) << level << " at " << x << "," << y;
    }
}

// Each pixel follows the window of the image as it was, not the rows
// already flattened above it, whatever the radius against the height.
TEST(LocalContrast, EachPixelFollowsItsWindowOfTheOriginal) {
    constexpr int w = 40, h = 64;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(40 + (i * 7919 + i / w * 31) % 180);
    const auto at = [&](int x, int y) { return static_cast<double>(px[static_cast<size_t>(y) * w + x]); };
    for (const int radius : {1, 3, 7, 40}) {
        GrayBuf g(px, w, h);
        flattenLocalContrast(g, radius);
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 5) {
                double sum = 0, squares = 0;
                int n = 0;
                for (int v = std::max(0, y - radius); v <= std::min(h - 1, y + radius); ++v)
                    for (int u = std::max(0, x - radius); u <= std::min(w - 1, x + radius); ++u, ++n) {
                        sum += at(u, v);
                        squares += at(u, v) * at(u, v);
                    }
                const double mean = sum / n, spread = std::max(2 * std::sqrt(std::max(0.0, squares / n - mean * mean)), 12.0);
                const double want = std::clamp(128 + 200 * (at(x, y) - mean + 3) / spread, 0.0, 255.0);
                ASSERT_NEAR(g.get(x, y), want, 1.0) << "radius " << radius << " at " << x << "," << y;
            }
    }
}

TEST(LocalContrast, OnlyTheRectangleChanges) {
    const auto even = [](int, int) { return 1.0; };
    const auto none = [](int, int) { return 0.0; };
    const std::vector<unsigned char> px = checkerboard(30, 220, even, none);
    GrayBuf g(px, kSide, kSide);
    flattenLocalContrast(g, kRadius, 10, 20, 50, 60);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inside = x >= 10 && x < 50 && y >= 20 && y < 60;
            if (!inside) {
                ASSERT_EQ(g.get(x, y), px[static_cast<size_t>(y) * kSide + x]) << x << "," << y;
            }
        }
    // an empty or outside rectangle, and an empty image, change nothing
    GrayBuf h(px, kSide, kSide);
    flattenLocalContrast(h, kRadius, 50, 50, 50, 90);
    flattenLocalContrast(h, kRadius, kSide, 0, kSide + 10, 10);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) ASSERT_EQ(h.get(x, y), px[static_cast<size_t>(y) * kSide + x]);
    GrayBuf empty;
    flattenLocalContrast(empty, kRadius);
    EXPECT_FALSE(empty.isValid());
}

}  // namespace
