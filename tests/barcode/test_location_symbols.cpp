// SPDX-License-Identifier: Apache-2.0
// Bullseyes of real symbols: libzint encodes, the renderer draws a camera
// frame, and the centre and corner search run from the frame centre.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/BarCodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;
using AztecCore::Math::PointI;
using namespace vorlix_test;

namespace {

std::string randomPayload(std::mt19937& rng, int length) {
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    std::string s;
    for (int i = 0; i < length; ++i) s += chars[rng() % (sizeof(chars) - 1)];
    return s;
}

// True position in pixel index space of the module point (u, v), counted
// from the centre of the centre module. The renderer's module (mx, my)
// covers [mx, mx + 1) with the symbol centre at half the matrix size; Aztec
// matrices are odd-sized, so the centre module spans [-0.5, 0.5) and its
// centre is u = v = 0. The renderer's pixel x covers [x, x + 1), while our
// centroids count pixel x at x: hence the -0.5.
PointF truePoint(const ModuleMatrix& m, const RenderOptions& o, double u, double v) {
    double x, y;
    moduleToImage(m, o, u, v, x, y);
    return PointF(x - 0.5, y - 0.5);
}

struct Case {
    int sizeOption;  // zint: 1-4 compact, 5-36 full-range
    double moduleSize;
};

}  // namespace

TEST(LocationSymbols, CentreAndRingCornersOfRenderedSymbols) {
    const Case cases[] = {
        {1, 3}, {1, 5}, {1, 10}, {3, 3}, {3, 5}, {4, 10},    // compact
        {5, 3}, {5, 5}, {5, 10}, {8, 3}, {8, 5}, {12, 3},   // full-range 1, 4 and 8 layers
    };
    const double angles[] = {0.0, 17.0, 63.0, 101.0, 207.0, 290.0};
    uint32_t seed = 1000;
    for (const Case& c : cases)
        for (double angle : angles) {
            ++seed;
            std::mt19937 rng(seed);
            std::string error;
            const ModuleMatrix m = encodeAztec(randomPayload(rng, 2 + c.sizeOption + static_cast<int>(rng() % 3)),
                                               c.sizeOption, 0, &error);
            ASSERT_FALSE(m.empty()) << "SEED=" << seed << " zint: " << error;
            ASSERT_EQ(m.width % 2, 1);
            const bool full = c.sizeOption > 4;
            RenderOptions o;
            o.moduleSize = c.moduleSize;
            o.angleDeg = angle;
            o.seed = seed;
            o.supersample = 2;
            const std::vector<uint8_t> pixels = renderFrame(m, o);
            GrayBuf frame(pixels, o.width, o.height);

            BarCodeReader e;
            e.setGray(&frame);
            BarCode r;
            const PointF centre = e.findSymbolCenter(&r, PointI(o.width / 2, o.height / 2));
            const PointF tc = truePoint(m, o, 0, 0);
            const double tol = c.moduleSize / 2;
            const std::string what = "SEED=" + std::to_string(seed) + " size " +
                                     std::to_string(c.sizeOption) + " at " +
                                     std::to_string(c.moduleSize) + " px, " +
                                     std::to_string(angle) + " deg";
            EXPECT_LT(centre.dist(tc), tol) << what << ": centre " << centre.toString() << " true "
                                            << tc.toString();
            r.keyPoints[0] = centre;
            // compact symbols are often taken for full-range by design: ask
            // for the kind the symbol is
            const bool found = e.findBullsEyeCorners(&r, full);
            EXPECT_TRUE(found) << what;
            if (!found) continue;
            e.finetuneBullsEyeCorners(&r);
            ASSERT_TRUE(e.cornersUsable(&r)) << what;
            const double k = full ? 5 : 3;
            const double corners[4][2] = {{-k, -k}, {k, -k}, {k, k}, {-k, k}};
            std::vector<bool> matched(4, false);
            for (int i = 9; i <= 12; ++i) {
                int best = -1;
                double bestDist = 1e9;
                for (int j = 0; j < 4; ++j) {
                    const double d = r.keyPoints[i].dist(truePoint(m, o, corners[j][0], corners[j][1]));
                    if (d < bestDist) bestDist = d, best = j;
                }
                EXPECT_LT(bestDist, tol) << what << ": corner " << i << " "
                                         << r.keyPoints[i].toString();
                EXPECT_FALSE(matched[best]) << what << ": two corners on one ring corner";
                matched[best] = true;
            }
        }
}
