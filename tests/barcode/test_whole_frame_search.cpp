// SPDX-License-Identifier: Apache-2.0
// The pieces of the whole-frame pass: the enlarged window and the record
// moved back from it, and a search that finds nothing where there are no
// rings, whatever the frame's size.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/image/BilinearSample.h"
#include "core/image/GrayBuf.h"
#include "core/passes/small_modules/SmallBullseye.h"
#include "core/passes/whole_frame/EnlargedCrop.h"
#include "core/passes/whole_frame/WholeFramePass.h"

namespace {

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::EnlargedCrop;
using AztecCore::Barcode::enlargeAround;
using AztecCore::Barcode::findSmallBullseyesInFrame;
using AztecCore::Barcode::moveIntoFrame;
using AztecCore::Barcode::readSmallSymbolAnywhere;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;

TEST(WholeFrameSearch, EnlargedWindowSamplesTheFrameWhereItsPointsMapTo) {
    std::mt19937 rng(7);
    std::vector<unsigned char> pixels(200 * 150);
    for (auto& p : pixels) p = static_cast<unsigned char>(rng() % 256);
    const GrayBuf frame(pixels, 200, 150);
    // inside the frame, and reaching past two of its edges
    for (const PointF centre : {PointF(100.3, 70.8), PointF(3.5, 146.2)}) {
        for (const int scale : {1, 2, 3}) {
            const EnlargedCrop crop = enlargeAround(frame, centre, 12, scale);
            ASSERT_TRUE(crop.image->isValid());
            // A half-width of 12 gives 2 * 12 + 1 = 25 frame pixels per side before scaling, and
            // the size stays the same when the window hangs over an edge.
            EXPECT_EQ(crop.image->getWidth(), 25 * scale);
            EXPECT_EQ(crop.image->getHeight(), 25 * scale);
            const PointF inCrop = crop.toCrop(centre);
            // The window starts on a whole pixel, 12 left of the one holding the centre, so the
            // fraction survives the mapping. For x = 100.3 at scale 2 that is 24 + 0.6 = 24.6.
            EXPECT_NEAR(inCrop.x, 12.0 * scale + (centre.x - std::floor(centre.x)) * scale, 1e-9);
            for (int y = 0; y < crop.image->getHeight(); y += 5)
                for (int x = 0; x < crop.image->getWidth(); x += 3) {
                    // Crop pixels are compared at their centres. At scale 2 the first two columns
                    // lie 0.25 and 0.75 into the first frame pixel, and leaving out the 0.5 would
                    // shift the whole window.
                    const double fx = crop.origin.x + (x + 0.5) / scale, fy = crop.origin.y + (y + 0.5) / scale;
                    // Storing whole gray levels can move a sample by up to half a level, hence a
                    // tolerance just above 0.5.
                    EXPECT_NEAR(static_cast<double>(crop.image->get(x, y)),
                                AztecCore::Image::bilinearSample(frame, 200, 150, fx, fy), 0.51)
                        << "scale " << scale << " at " << x << "/" << y;
                }
        }
    }
    // Refused input, whether a zero half-width, a scale of 9, a centre that is not a number or an
    // empty frame, still returns a crop with an image object. Callers can dereference it and must
    // ask isValid.
    EXPECT_FALSE(enlargeAround(frame, PointF(10, 10), 0, 2).image->isValid());
    EXPECT_FALSE(enlargeAround(frame, PointF(10, 10), 5, 9).image->isValid());
    EXPECT_FALSE(enlargeAround(frame, PointF(NAN, 10), 5, 2).image->isValid());
    EXPECT_FALSE(enlargeAround(GrayBuf(), PointF(10, 10), 5, 2).image->isValid());
}

TEST(WholeFrameSearch, RecordMovesBackFromTheWindow) {
    std::vector<unsigned char> pixels(300 * 200, 128);
    const GrayBuf frame(pixels, 300, 200);
    // The window begins at frame pixel (130, 70), so the point (140.25, 80.5) lies at (20.5, 21)
    // in the crop.
    const EnlargedCrop crop = enlargeAround(frame, PointF(150.5, 90.25), 20, 2);
    const PointF framePoints[] = {PointF(140.25, 80.5), PointF(161, 99.75), PointF(150.5, 90.25)};
    BarCode record;
    record.keyPoints[0] = crop.toCrop(framePoints[2]);
    record.keyPoints[9] = crop.toCrop(framePoints[0]);
    // The marker must be recognised before the mapping. Treated as a point, -1 would come back as
    // 130 - 0.5 = 129.5 and pass for a corner that was found.
    record.keyPoints[10].set(-1, -1);  // a corner not found stays so
    record.gridPoints[10][10] = crop.toCrop(framePoints[1]);
    // module (u, v) at crop point (4u + 10, 4v + 20)
    record.moduleMapping.a = 4;
    record.moduleMapping.c = 10;
    record.moduleMapping.e = 4;
    record.moduleMapping.f = 20;
    record.bbLeft = 8;
    record.bbRight = 31;
    moveIntoFrame(record, crop);
    EXPECT_NEAR(record.keyPoints[0].x, framePoints[2].x, 1e-9);
    EXPECT_NEAR(record.keyPoints[0].y, framePoints[2].y, 1e-9);
    EXPECT_NEAR(record.keyPoints[9].x, framePoints[0].x, 1e-9);
    EXPECT_NEAR(record.keyPoints[9].y, framePoints[0].y, 1e-9);
    EXPECT_EQ(record.keyPoints[10].x, -1);
    EXPECT_NEAR(record.gridPoints[10][10].x, framePoints[1].x, 1e-9);
    EXPECT_NEAR(record.gridPoints[10][10].y, framePoints[1].y, 1e-9);
    // Module (3, -2) lies at crop point (22, 12), which is 11 right of and 6 below the window's
    // origin in the frame. Moving the mapping therefore has to scale its coefficients as well as
    // shift it.
    const PointF module(3, -2);
    PointF mapped;
    record.moduleMapping.transform(&module, &mapped);
    EXPECT_NEAR(mapped.x, crop.origin.x + (4 * 3 + 10) / 2.0, 1e-9);
    EXPECT_NEAR(mapped.y, crop.origin.y + (4 * -2 + 20) / 2.0, 1e-9);
    EXPECT_EQ(record.bbLeft, crop.origin.x + 4);
    // The box is kept in whole pixels: 31 / 2 is 15.5 and becomes 15.
    EXPECT_EQ(record.bbRight, crop.origin.x + 15);
}

TEST(WholeFrameSearch, NothingWithoutRingsAtAnySize) {
    std::mt19937 rng(11);
    // The generator is captured by reference, so successive noise frames differ, yet the fixed
    // seed and loop order make them the same on every run.
    const auto frameOf = [&](int w, int h, int kind) {
        std::vector<unsigned char> p(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char v = 128;
                if (kind == 1) v = static_cast<unsigned char>(rng() % 256);         // noise
                if (kind == 2) v = (x / 2) % 2 ? 220 : 30;                          // stripes
                // The max keeps a frame one pixel wide from dividing by zero; its only column then
                // gets 0.
                if (kind == 3) v = static_cast<unsigned char>((x * 255) / std::max(1, w - 1));  // gradient
                p[static_cast<size_t>(y) * w + x] = v;
            }
        return p;
    };
    // The last three sizes are too narrow in at least one direction for a bullseye, so a search
    // that assumes room around a pixel would leave the buffer here.
    const int sizes[][2] = {{640, 480}, {1280, 720}, {1, 1}, {7, 300}, {300, 7}};
    for (const auto& size : sizes)
        for (int kind = 0; kind < 4; ++kind) {
            const std::vector<unsigned char> p = frameOf(size[0], size[1], kind);
            const GrayBuf gray(p, size[0], size[1]);
            BarCode record;
            EXPECT_EQ(readSmallSymbolAnywhere(gray, record), nullptr) << size[0] << "x" << size[1] << " kind " << kind;
            // Random pixels may look like rings by chance, so for noise only the complete read has
            // to come back empty, while the regular patterns must not yield even a candidate.
            if (kind != 1) {
                EXPECT_TRUE(findSmallBullseyesInFrame(gray, 4, 8).empty()) << size[0] << "x" << size[1];
            }
        }
    EXPECT_TRUE(findSmallBullseyesInFrame(GrayBuf(), 4, 8).empty());
    BarCode record;
    EXPECT_EQ(readSmallSymbolAnywhere(GrayBuf(), record), nullptr);
}

}  // namespace
