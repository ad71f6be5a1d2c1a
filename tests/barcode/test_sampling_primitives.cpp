// SPDX-License-Identifier: Apache-2.0
// Pixel and module samples, gray-to-bit thresholds, ring positions and the
// order of the start points.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/locate/BullsEyeStartPoints.h"
#include "core/locate/ModeRing.h"
#include "tests/barcode/SamplingFixture.h"

namespace {

using namespace sampling_test;
using AztecCore::Barcode::BullsEyeStartPoints;
using AztecCore::Barcode::ModeRing;
using AztecCore::Common::BitCyclicArray;
using AztecCore::Math::PointI;

constexpr unsigned int outside = GrayBuf::outside;

// Pixel (x, y) of a 16 x 16 frame holds x * 16 + y, so every read names its pixel.
void loadNumbered(BarCodeReader& e) {
    loadFrame(e, 16, 16, [](int x, int y) { return x * 16 + y; });
}

TEST(SamplingPixel, TruncatesTowardZeroAndReadsOutsideAsLight) {
    BarCodeReader e;
    loadNumbered(e);
    setAffine(e, Affine{});  // module coordinates = pixels
    struct Case {
        double x, y;
        unsigned int expected;
    };
    const Case cases[] = {
        {-0.6, 10.9, 0 * 16 + 10},  // -0.6 truncates to 0, not -1
        {3.99, 4.01, 3 * 16 + 4},
        {15.9, 15.9, 15 * 16 + 15},
        {-1.2, 10.0, outside},
        {16.2, 0.0, outside},
        {0.0, -1.2, outside},
        {1e12, 3.0, outside},        // beyond int: outside, no conversion
        {3.0, -1e300, outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.getPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(e.getPixel(std::nan(""), 1.0), outside);
    EXPECT_EQ(e.getPixel(std::numeric_limits<double>::infinity(), 1.0), outside);
}

TEST(SamplingPixel, MappingThroughItsVanishingLineReadsOutside) {
    BarCodeReader e;
    loadNumbered(e);
    // X = x / (1 - x / 4): the denominator vanishes at x = 4
    AztecCore::Math::Transformation t{};
    t.a = 1;
    t.e = 1;
    t.g = -0.25;
    e.sampleThrough(t, 0.0);
    EXPECT_EQ(e.getPixel(4.0, 2.0), outside);
    EXPECT_EQ(e.getPixel(0.0, 0.0), 0u);
    EXPECT_EQ(e.getPixel(2.0, 1.0), 4u * 16 + 2);  // (4, 2)
}

TEST(SamplingPixel, WithoutFrameEverythingIsOutside) {
    BarCodeReader e;
    setAffine(e, Affine{});
    EXPECT_EQ(e.getPixel(0, 0), outside);
    EXPECT_EQ(e.getModule(0, 0), outside);
}

TEST(SamplingModule, FivePointMeansAtBothSpreads) {
    BarCodeReader e;
    loadNumbered(e);
    // 10 pixels per module: +-0.25 lands 2.5 px away, +-0.1 one pixel away
    setAffine(e, Affine{0.5, 0.5, 10, 0, 0, 10});
    // module (1, 0) at (10.5, 0.5): samples (10,0) (8,0) (13,0) (10,-2)->outside (10,3)
    const unsigned long long wide = (160ull + 128 + 208 + outside + 163) / 5;
    EXPECT_EQ(e.getModule(1.0, 0.0), wide);
    EXPECT_GT(e.getModule(1.0, 0.0), 255u);
    // compact spread at (1, 1) -> (10.5, 10.5): (10,10) (9,10) (11,10) (10,9) (10,11)
    EXPECT_EQ(e.getModuleCompact(1.0, 1.0), (170u + 154 + 186 + 169 + 171) / 5);
    // all five outside: the sum passes 32 bits and still averages to the outside value
    EXPECT_EQ(e.getModule(50.0, 50.0), outside);
    EXPECT_EQ(e.getModuleCompact(-50.0, 2.0), outside);
}

TEST(SamplingBits, ThresholdBetweenDarkestAndLightest) {
    BarCodeReader e;
    std::vector<unsigned int> samples{10, 10, 200, 200};
    std::unique_ptr<BitCyclicArray> bits(new BitCyclicArray(4));
    BitCyclicArray* raw = bits.get();
    e.grayData2RawData(&samples, raw, 0.5f);  // threshold 105
    ASSERT_EQ(raw, bits.get());
    EXPECT_TRUE(bits->get(0));
    EXPECT_TRUE(bits->get(1));
    EXPECT_FALSE(bits->get(2));
    EXPECT_FALSE(bits->get(3));

    // ratio 0.1: threshold 29; a sample equal to it reads light
    std::vector<unsigned int> edge{10, 28, 29, 30, 200};
    std::unique_ptr<BitCyclicArray> five(new BitCyclicArray(5));
    raw = five.get();
    e.grayData2RawData(&edge, raw, 0.1f);
    const bool expected[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(five->get(i), expected[i]) << i;

    // samples outside the image: every gray value dark, the outside ones light
    std::vector<unsigned int> off{40, outside, 250, outside};
    raw = bits.get();
    e.grayData2RawData(&off, raw, 0.9f);
    EXPECT_TRUE(bits->get(0));
    EXPECT_FALSE(bits->get(1));
    EXPECT_TRUE(bits->get(2));
    EXPECT_FALSE(bits->get(3));
}

TEST(SamplingBits, EmptyNullAndMisfitSequences) {
    BarCodeReader e;
    std::vector<unsigned int> none;
    BitCyclicArray* raw = nullptr;
    e.grayData2RawData(&none, raw, 0.5f);
    EXPECT_EQ(raw, nullptr);
    e.grayData2RawData(nullptr, raw, 0.5f);
    EXPECT_EQ(raw, nullptr);

    std::vector<unsigned int> samples{0, 255, 0};
    e.grayData2RawData(&samples, raw, 0.5f);  // a missing sequence is created
    std::unique_ptr<BitCyclicArray> created(raw);
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(raw->length(), 3);
    EXPECT_TRUE(raw->get(0));
    EXPECT_FALSE(raw->get(1));
    EXPECT_TRUE(raw->get(2));

    // a sequence of another length would fold bits onto each other: replaced
    BitCyclicArray* shortOne = new BitCyclicArray(2);
    e.grayData2RawData(&samples, shortOne, 0.5f);
    std::unique_ptr<BitCyclicArray> replaced(shortOne);
    EXPECT_EQ(shortOne->length(), 3);
    EXPECT_TRUE(shortOne->get(2));

    // a ratio outside 0..1 or NaN clamps the threshold instead of converting garbage
    raw = created.get();
    e.grayData2RawData(&samples, raw, std::nanf(""));
    EXPECT_FALSE(raw->get(0));
    e.grayData2RawData(&samples, raw, 1e30f);
    EXPECT_TRUE(raw->get(1));
}

TEST(SamplingRing, PositionsAtScaleOne) {
    struct Case {
        int k;
        bool compact;
        double x, y;
    };
    const Case cases[] = {
        {0, true, -5, -5},  {9, true, 4, -5},   {10, true, 5, -5},  {19, true, 5, 4},
        {20, true, 5, 5},   {29, true, -4, 5},  {30, true, -5, 5},  {39, true, -5, -4},
        {40, true, -5, -5},  // folds onto the ring
        {-1, true, -5, -4},
        {0, false, -7, -7}, {14, false, 7, -7}, {28, false, 7, 7},  {42, false, -7, 7},
        {55, false, -7, -6}, {3, false, -4, -7},
    };
    for (const Case& c : cases) {
        const PointF p = ModeRing::position(c.k, c.compact, 1.0);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.k << (c.compact ? " compact" : " full");
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.k << (c.compact ? " compact" : " full");
    }
    EXPECT_EQ(ModeRing::side(true), 10);
    EXPECT_EQ(ModeRing::side(false), 14);
}

TEST(SamplingRing, ScaleMovesTheRingOutward) {
    for (int k = 0; k < 40; ++k) {
        const PointF p = ModeRing::position(k, true, 1.1);
        const PointF q = ModeRing::position(k, true, 1.0);
        EXPECT_DOUBLE_EQ(p.x, q.x * 1.1) << k;
        EXPECT_DOUBLE_EQ(p.y, q.y * 1.1) << k;
        EXPECT_DOUBLE_EQ(std::max(std::fabs(p.x), std::fabs(p.y)), 5 * 1.1) << k;
    }
    EXPECT_DOUBLE_EQ(ModeRing::position(3, true, 1.1).x, (3 - 5) * 1.1);
    EXPECT_DOUBLE_EQ(ModeRing::position(7, true, 0.9).x, 2 * 0.9);
}

TEST(SamplingStartPoints, TwentyFiveInTheSearchOrder) {
    // offsets in units of 24 px; (i, -i) and (-i, i) never, (-i, -i) and (i, i) twice
    const int expected[25][2] = {
        {0, 0},
        {-1, -1}, {0, -1}, {1, 1}, {0, 1}, {-1, -1}, {-1, 0}, {1, 1}, {1, 0},
        {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, 2}, {1, 2}, {0, 2}, {-1, 2},
        {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {2, 2}, {2, 1}, {2, 0}, {2, -1},
    };
    const auto points = BullsEyeStartPoints::around(PointI(320, 240));
    ASSERT_EQ(points.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(points[i].x, 320 + 24 * expected[i][0]) << "attempt " << i + 1;
        EXPECT_EQ(points[i].y, 240 + 24 * expected[i][1]) << "attempt " << i + 1;
    }
    // far from the origin the offsets saturate instead of overflowing
    const auto far = BullsEyeStartPoints::around(PointI(INT_MAX - 10, INT_MIN + 10));
    EXPECT_EQ(far[9].x, INT_MAX - 10 - 48);
    EXPECT_EQ(far[13].x, INT_MAX);
    EXPECT_EQ(far[9].y, INT_MIN);
}

TEST(SamplingStage, NoSymbolFailsEveryAttemptWithCompactSubtype) {
    BarCodeReader e;
    loadFrame(e, 200, 150, [](int, int) { return 200; });
    AztecCore::Barcode::BarCode record;
    EXPECT_FALSE(e.readBullsEye(&record));
    EXPECT_EQ(record.subtype, AztecCore::Barcode::AztecCompact);
    EXPECT_DOUBLE_EQ(record.keyPoints[9].x, -1.0);
    EXPECT_FALSE(e.readBullsEye(nullptr));
    EXPECT_FALSE(e.readBullsEyeData(nullptr, 1.0));
    record.subtype = AztecCore::Barcode::AztecNone;
    EXPECT_FALSE(e.readBullsEyeData(&record, 1.0));
}

TEST(SamplingStage, BullsEyeCropOfTheBox) {
    BarCodeReader e;
    loadNumbered(e);
    AztecCore::Barcode::BarCode record;
    record.bbLeft = 14;
    record.bbRight = 17;  // two columns beyond the frame
    record.bbTop = -1;
    record.bbBottom = 1;
    std::unique_ptr<GrayBuf> crop(e.getBullsEyeImage(&record));
    ASSERT_EQ(crop->getWidth(), 4);
    ASSERT_EQ(crop->getHeight(), 3);
    EXPECT_EQ(crop->get(0, 0), 255u);          // row -1
    EXPECT_EQ(crop->get(0, 1), 14u * 16 + 0);
    EXPECT_EQ(crop->get(1, 2), 15u * 16 + 1);
    EXPECT_EQ(crop->get(2, 1), 255u);          // column 16
    // inverted or absurd boxes give an empty image
    record.bbRight = record.bbLeft - 1;
    crop.reset(e.getBullsEyeImage(&record));
    EXPECT_FALSE(crop->isValid());
    record.bbLeft = INT_MIN;
    record.bbRight = INT_MAX;
    crop.reset(e.getBullsEyeImage(&record));
    EXPECT_FALSE(crop->isValid());
}

}  // namespace
