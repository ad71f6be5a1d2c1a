// SPDX-License-Identifier: Apache-2.0
// The four-level image's bit planes against a byte per pixel: every value,
// run and binarized row lands on exactly the pixels asked for, whatever
// their offset within a word.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/LevelImage.h"

using AztecCore::Barcode::LevelImage;

namespace {

// Each test writes to a bit-packed image and checks its pixels against an independent expectation:
// literal values, a plain array given the same writes, or a threshold chain written out per pixel.
// The random tests compare whole rows or images, so a write that spills onto a neighbouring pixel
// fails as surely as one that is missed. Their generators have fixed seeds, which makes a failure
// repeatable.
const unsigned int sevenValues[] = {0, 85, 120, 140, 150, 170, 255};

// The same image, one byte per pixel.
struct Bytes {
    int w, h;
    std::vector<unsigned int> v;
    // Row-major and unchecked, so callers must keep x below w; a larger x would land in the next
    // row.
    unsigned int& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

::testing::AssertionResult same(const LevelImage& image, Bytes& bytes) {
    for (int y = 0; y < bytes.h; ++y)
        for (int x = 0; x < bytes.w; ++x)
            if (image.get(x, y) != bytes.at(x, y))
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") holds " << image.get(x, y)
                                                     << " instead of " << bytes.at(x, y);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(LevelImage, KeepsEachValueAndReadsOutsideAsLight) {
    LevelImage image;
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.get(0, 0), LevelImage::outside);
    image.setSize(130, 3);
    EXPECT_EQ(image.getWidth(), 130);
    // x runs from 60 to 66, so the first four values end one 64-bit word and the last three begin
    // the next.
    for (int i = 0; i < 7; ++i) image.set(60 + i, 1, sevenValues[i]);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(image.get(60 + i, 1), sevenValues[i]);
        EXPECT_EQ(image.dark(60 + i, 1), sevenValues[i] < 128) << sevenValues[i];
    }
    // other values keep their class
    image.set(0, 0, 77);
    image.set(1, 0, 200);
    EXPECT_EQ(image.get(0, 0), 0u);
    EXPECT_EQ(image.get(1, 0), 255u);
    // One step past the left, right, bottom and top edges.
    for (const auto& p : {std::pair<int, int>{-1, 0}, {130, 0}, {0, 3}, {0, -1}}) {
        EXPECT_EQ(image.get(p.first, p.second), LevelImage::outside);
        EXPECT_FALSE(image.dark(p.first, p.second));
        image.set(p.first, p.second, 0);  // ignored
    }
    image.clear(150);
    EXPECT_EQ(image.get(129, 2), 150u);
    EXPECT_EQ(image.get(0, 0), 150u);
    // the same size keeps the pixels, a new one starts dark
    image.setSize(130, 3);
    EXPECT_EQ(image.get(5, 1), 150u);
    // 129 and 130 pixels both round up to three 64-bit words, so the reset has to follow the width
    // and not the word count.
    image.setSize(129, 3);
    EXPECT_EQ(image.get(5, 1), 0u);
    image.recycle();
    EXPECT_FALSE(image.isValid());
    image.setSize(200, 2);
    EXPECT_EQ(image.get(199, 1), 0u);
    // The pixel count is 2^32, which would wrap to 0 in 32-bit arithmetic.
    EXPECT_THROW(image.setSize(1 << 16, 1 << 16), std::invalid_argument);
}

TEST(LevelImage, RunsAndBitsLandOnTheirPixelsOnly) {
    // widths on, beside and between word edges; runs of every length from
    // every offset
    for (const int w : {1, 63, 64, 65, 127, 128, 130, 200}) {
        std::mt19937 rng(static_cast<unsigned int>(w));
        LevelImage image;
        image.setSize(w, 3);
        Bytes bytes{w, 3, std::vector<unsigned int>(static_cast<size_t>(w) * 3, 0)};
        for (int k = 0; k < 300; ++k) {
            const int y = static_cast<int>(rng() % 3);
            const unsigned int value = sevenValues[rng() % 7];
            const int a = static_cast<int>(rng() % static_cast<unsigned int>(w));
            if (k % 2 == 0) {
                // The run is half-open and b lies in a..w, so it may be empty or reach the row's
                // end.
                const int b = a + static_cast<int>(rng() % static_cast<unsigned int>(w - a + 1));
                image.putRun(y, a, b, LevelImage::codeOf(value));
                for (int x = a; x < b; ++x) bytes.at(x, y) = value;
            } else {
                // one draw a statement: an operand's order is the compiler's
                const LevelImage::Word high = rng();
                // The mask drops bits past the row's end, which also keeps the array writes below
                // within the row. With w 65 and a 63, two bits remain, for pixels 63 and 64 on
                // either side of a word edge.
                LevelImage::Word bits = (high << 32 | rng()) & LevelImage::lowBits(w - a);
                image.putBits(y, a, bits, LevelImage::codeOf(value));
                // Bit i stands for pixel a + i; a clear bit leaves its pixel as it was.
                for (int i = 0; i < 64; ++i)
                    if (bits >> i & 1) bytes.at(a + i, y) = value;
            }
            // Comparing all three rows after each step pins a stray write to the step that made
            // it.
            ASSERT_TRUE(same(image, bytes)) << "width " << w << " step " << k;
        }
        // the bits of each value, read from every pixel
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                for (const unsigned int value : sevenValues) {
                    const LevelImage::Word bits = image.codeBitsAt(y, x, LevelImage::codeOf(value));
                    for (int i = 0; i < 64; ++i)
                        ASSERT_EQ(bits >> i & 1, x + i < w && bytes.at(x + i, y) == value ? 1u : 0u)
                            << "width " << w << " from " << x << " bit " << i << " value " << value;
                }
    }
}

TEST(LevelImage, BinarizedRowsMatchTheLevelTable) {
    // thresholds in every order, at 0 and past 255; windows from every offset
    const unsigned int thresholds[][3] = {{63, 127, 159}, {0, 0, 0}, {100, 100, 100}, {300, 300, 300},
                                          {10, 200, 120}, {0, 128, 256}, {255, 255, 255}};
    std::mt19937 rng(5);
    for (const auto& t : thresholds) {
        const int w = 150;
        std::vector<unsigned char> gray(w);
        for (auto& g : gray) g = static_cast<unsigned char>(rng());
        // Grays equal to the thresholds test that equality counts as reaching the level. The mask
        // fits them to a byte, so 300 becomes 44.
        gray[3] = static_cast<unsigned char>(t[0] & 255);
        gray[4] = static_cast<unsigned char>(t[1] & 255);
        gray[5] = static_cast<unsigned char>(t[2] & 255);
        for (int x0 = 0; x0 < w; x0 += 7) {
            // The count may be 0, and then the whole row must stay as cleared.
            const int count = static_cast<int>(rng() % static_cast<unsigned int>(w - x0 + 1));
            LevelImage image;
            image.setSize(w, 2);
            // 140 is not among the four levels a binarized pixel can take, so an untouched pixel
            // can't pass for a written one.
            image.clear(140);
            // The source pointer is advanced to x0 because the row's first gray belongs to the
            // window's first pixel, not to column 0.
            image.levelRow(1, x0, count, gray.data() + x0, t[0], t[1], t[2]);
            for (int x = 0; x < w; ++x) {
                const unsigned int v = gray[static_cast<size_t>(x)];
                const unsigned int expected = x < x0 || x >= x0 + count ? 140
                                              : v >= t[2]                ? 255
                                              : v >= t[1]                ? 170
                                              : v >= t[0]                ? 85
                                                                         : 0;
                ASSERT_EQ(image.get(x, 1), expected)
                    << "x " << x << " window " << x0 << "+" << count << " thresholds " << t[0] << "," << t[1]
                    << "," << t[2];
                // The row above the binarized one must not change.
                ASSERT_EQ(image.get(x, 0), 140u);
            }
        }
    }
}
