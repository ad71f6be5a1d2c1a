// SPDX-License-Identifier: Apache-2.0
// The evidence the light passes start from: the centre, ring width and
// polarity of a bullseye in a rendered frame, and none in frames whose
// rings or grids only look like one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::BullseyeCandidate;
using AztecCore::Barcode::BullseyeEvidence;
using AztecCore::Image::GrayBuf;

struct EvidenceCase {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY;
    bool inverted;
    double shadow;  // depth of a shadow over the right half of the frame, 0 for none
    double tiltX = 0, tiltY = 0;  // perspective, degrees
};

const EvidenceCase kCases[] = {
    {1, 3, 0, 0, 0, false, 0},     {2, 5, 30, -90, 40, true, 0},  {4, 9, 12, 150, -60, false, 0.5},
    {7, 4, 45, 0, 0, true, 0},     {14, 6, 80, 60, 30, false, 0}, {24, 3.5, 5, -30, 0, true, 0.4},
    {33, 3, 0, 0, 0, false, 0},
    // tilted: the rings are narrower along the rows than across them, or
    // the other way round, by up to a fifth
    {4, 4.8, -4, -9, -13, true, 0, 5, -29},   {21, 3.1, -9, 10, -8, true, 0, -34, 6},
    {21, 3.1, -9, 10, -8, false, 0, -34, 6},  {6, 4, 20, 0, 0, false, 0, 30, 0},
};

TEST(BullseyeEvidence, FindsTheCentrePolarityAndRingWidth) {
    for (const EvidenceCase& c : kCases) {
        const std::string text = "evidence " + std::to_string(c.sizeOption);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(text, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.width = 1280;
        o.height = 720;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.offsetX = c.offsetX;
        o.offsetY = c.offsetY;
        o.tiltX = c.tiltX;
        o.tiltY = c.tiltY;
        std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
        for (int y = 0; y < o.height; ++y)
            for (int x = o.width / 2; x < o.width; ++x) {
                uint8_t& v = g[static_cast<size_t>(y) * o.width + x];
                v = static_cast<uint8_t>(v * (1 - c.shadow));
            }
        if (c.inverted)
            for (auto& v : g) v = static_cast<uint8_t>(255 - v);
        const GrayBuf frame(std::vector<unsigned char>(g.begin(), g.end()), o.width, o.height);
        const std::vector<BullseyeCandidate> found = BullseyeEvidence::find(frame, 3);
        double cx = 0, cy = 0;
        vorlix_test::moduleToImage(m, o, 0, 0, cx, cy);
        bool hit = false;
        for (const BullseyeCandidate& b : found) {
            if (std::hypot(b.x - cx, b.y - cy) > 1.5 * c.moduleSize) continue;
            hit = true;
            EXPECT_EQ(b.lightCentre, c.inverted) << text;
            // rows across a turned symbol see wider rings, by up to 1.42,
            // and across a tilted one narrower, by the cosine of the tilt
            const double foreshortening = std::cos(std::max(std::abs(c.tiltX), std::abs(c.tiltY)) * M_PI / 180);
            EXPECT_GT(b.ringWidth, 0.8 * foreshortening * c.moduleSize) << text;
            EXPECT_LT(b.ringWidth, 1.6 * c.moduleSize) << text;
        }
        EXPECT_TRUE(hit) << text << " at " << c.moduleSize << " px, " << c.angle << " deg";
    }
}

TEST(BullseyeEvidence, NothingInGridsStripesAndFlatFrames) {
    const int W = 640, H = 480;
    std::vector<std::vector<unsigned char>> frames;
    frames.emplace_back(static_cast<size_t>(W) * H, 128);  // flat
    std::vector<unsigned char> checker(static_cast<size_t>(W) * H), stripes(checker.size()), grid(checker.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            checker[i] = ((x / 4 + y / 4) % 2) ? 30 : 220;
            stripes[i] = (x / 5) % 2 ? 30 : 220;
            // a reference-grid-like lattice: alternating lines every 16 modules of 4 px
            const bool onLine = (x / 4) % 16 == 0 || (y / 4) % 16 == 0;
            // Dark needs both a lattice line and odd parity, so the line in columns 0 to 3 is dark
            // in rows 4 to 7, light in rows 8 to 11.
            grid[i] = onLine && ((x / 4 + y / 4) % 2) ? 30 : 220;
        }
    frames.push_back(checker);
    frames.push_back(stripes);
    frames.push_back(grid);
    for (size_t k = 0; k < frames.size(); ++k) {
        const GrayBuf frame(frames[k], W, H);
        EXPECT_TRUE(BullseyeEvidence::find(frame, 3).empty()) << "frame " << k;
    }
}

TEST(BullseyeEvidence, EmptyForAnEmptyFrameOrNoCandidatesWanted) {
    const GrayBuf empty;
    EXPECT_TRUE(BullseyeEvidence::find(empty, 3).empty());
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("x", 1);
    vorlix_test::RenderOptions o;
    const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
    const GrayBuf frame(std::vector<unsigned char>(g.begin(), g.end()), o.width, o.height);
    // Shows that this frame does yield a candidate, so the empty result below comes from the
    // requested count of 0.
    EXPECT_FALSE(BullseyeEvidence::find(frame, 1).empty());
    EXPECT_TRUE(BullseyeEvidence::find(frame, 0).empty());
}

}  // namespace
