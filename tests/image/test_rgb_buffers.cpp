// SPDX-License-Identifier: Apache-2.0
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/image/Channel8.h"
#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"

using AztecCore::Image::Channel8;
using AztecCore::Image::GrayBuf;
using AztecCore::Image::RGBBuf;

// Checks the path from packed colour bytes to a gray image: loaders split the bytes into red,
// green and blue planes, fromBuf weighs the planes into gray at the size of the source, and
// normalize stretches gray values to 0..255. Underneath, a plane turns column and row into the
// cell y * stride + x and checks that number against its storage, so a column past the stride can
// be legal while a cell past the end throws. A refused load must leave the previous image whole,
// so a loader has to check sizes before it changes anything.
TEST(Channel8, AccessIsCheckedAgainstTheStorage) {
    Channel8 c(3, 2);
    EXPECT_EQ(c.get(2, 1), 0);
    c.set(2, 1, 77);
    c.selectRow(1);
    EXPECT_EQ(c.rowGet(2), 77);
    c.rowPut(0, 5);
    EXPECT_EQ(c.get(0, 1), 5);
    EXPECT_EQ(c.get(3, 0), 5);  // a column past the stride addresses the next row
    // Cell 1 * 3 + 3 = 6 is one past the six cells, unlike column 3 of row 0, which is cell 3.
    EXPECT_THROW(c.get(3, 1), std::out_of_range);
    EXPECT_THROW(c.get(-1, 0), std::out_of_range);
    EXPECT_THROW(c.set(0, 2, 1), std::out_of_range);
    // Selecting a row outside the plane does not throw here; the check comes with the access that
    // follows.
    c.selectRow(2);
    EXPECT_THROW(c.rowGet(0), std::out_of_range);
    c.selectRow(INT32_MAX);  // no overflow: the row simply lies outside
    EXPECT_THROW(c.rowPut(0, 1), std::out_of_range);
    Channel8 empty(-4, 7);
    EXPECT_THROW(empty.get(0, 0), std::out_of_range);
    EXPECT_THROW(Channel8(65536, 32768), std::invalid_argument);  // 2^31 cells
}

// gray = (R * 2125 + G * 7154 + B * 721) / 10000, truncated
TEST(RGBBuf, LumaOfThePrimaries) {
    struct Case {
        unsigned char r, g, b;
        unsigned int gray;
    };
    // The weights sum to 10000, so white stays 255. For 100, 150, 200 the weighted sum is 1429800,
    // which truncates to 142.
    const Case cases[] = {{255, 0, 0, 54},   {0, 255, 0, 182},  {0, 0, 255, 18},
                          {255, 255, 255, 255}, {0, 0, 0, 0},  {100, 150, 200, 142}};
    std::vector<unsigned char> rgb;
    for (const Case& c : cases) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    RGBBuf img;
    img.fromWriteableBitmapRGB(rgb, 3, 2);
    GrayBuf gray;
    gray.fromBuf(&img);
    ASSERT_EQ(gray.getWidth(), 3);
    ASSERT_EQ(gray.getHeight(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gray.get(i % 3, i / 3), cases[i].gray) << "pixel " << i;
}

// Every colour, in rows of 4096 pixels (the sixteen-pixel steps and a
// remainder of 2 on each 4098-pixel row) and as a narrow image (remainder only).
TEST(RGBBuf, LumaOfEveryColourMatchesTheFormula) {
    for (const int width : {4098, 7}) {
        const int colours = 1 << 24;
        // Rounded up so that the last colours fit: 2^24 colours at width 4098 need 4095 rows. The
        // pixels left over stay 0 and are not checked.
        const int height = (colours + width - 1) / width;
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 0);
        for (int c = 0; c < colours; ++c) {
            rgb[3 * static_cast<size_t>(c)] = static_cast<unsigned char>(c >> 16);
            rgb[3 * static_cast<size_t>(c) + 1] = static_cast<unsigned char>(c >> 8);
            rgb[3 * static_cast<size_t>(c) + 2] = static_cast<unsigned char>(c);
        }
        RGBBuf img;
        img.fromWriteableBitmapRGB(rgb, width, height);
        GrayBuf gray;
        gray.fromBuf(&img);
        // Mismatches are counted and the first one kept, so a wrong formula gives one message per
        // width instead of up to 2^24.
        int wrong = 0, first = -1;
        for (int c = 0; c < colours; ++c) {
            const unsigned int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
            if (gray.get(c % width, c / width) != (r * 2125 + g * 7154 + b * 721) / 10000) {
                if (first < 0) first = c;
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "width " << width << ", first wrong colour " << std::hex << first;
    }
}

TEST(RGBBuf, LoadersPutEachByteInItsPlane) {
    RGBBuf img;
    // two pixels, B G R A
    const unsigned char bgra[] = {1, 2, 3, 4, 11, 12, 13, 14};
    img.fromWriteableBitmapBGRA(bgra, 2, 1);
    EXPECT_EQ(img.red->get(0, 0), 3);
    EXPECT_EQ(img.green->get(0, 0), 2);
    EXPECT_EQ(img.blue->get(0, 0), 1);
    EXPECT_EQ(img.red->get(1, 0), 13);
    EXPECT_EQ(img.blue->get(1, 0), 11);
    img.fromWriteableBitmapBGRA(bgra, sizeof bgra, 1, 2);  // resized to 1 x 2
    EXPECT_EQ(img.getWidth(), 1);
    EXPECT_EQ(img.getHeight(), 2);
    // The second pixel moves from (1, 0) to (0, 1) when the same eight bytes are read one pixel
    // wide.
    EXPECT_EQ(img.red->get(0, 1), 13);

    // the single-byte form fills blue only: gray then spans 0..18
    std::vector<unsigned char> bytes{0, 128, 255};
    img.fromWriteableBitmap(&bytes, 3, 1);
    EXPECT_EQ(img.red->get(2, 0), 0);
    EXPECT_EQ(img.green->get(2, 0), 0);
    EXPECT_EQ(img.blue->get(1, 0), 128);
    GrayBuf gray;
    gray.fromBuf(&img);
    EXPECT_EQ(gray.get(0, 0), 0u);
    // 128 * 721 / 10000 truncates to 9, with red and green adding nothing.
    EXPECT_EQ(gray.get(1, 0), 9u);
    EXPECT_EQ(gray.get(2, 0), 18u);
}

TEST(RGBBuf, ShortOrBadSourcesAreRefusedAndLeaveTheImage) {
    RGBBuf img;
    img.fromWriteableBitmapRGB(std::vector<unsigned char>(12, 9), 2, 2);
    // Four RGB pixels need 12 bytes, so 11 is one short; the BGRA array below likewise holds 15 of
    // 16.
    const std::vector<unsigned char> shortRgb(11, 1);
    EXPECT_THROW(img.fromWriteableBitmapRGB(shortRgb, 2, 2), std::invalid_argument);
    const unsigned char bgra[15] = {};
    EXPECT_THROW(img.fromWriteableBitmapBGRA(bgra, sizeof bgra, 2, 2), std::invalid_argument);
    EXPECT_THROW(img.fromWriteableBitmapBGRA(nullptr, 2, 2), std::invalid_argument);
    EXPECT_THROW(img.fromWriteableBitmapBGRA(nullptr, 64, 2, 2), std::invalid_argument);
    std::vector<unsigned char> shortGray(3, 1);
    // A short single-byte source throws out_of_range, where the short RGB and BGRA sources throw
    // invalid_argument.
    EXPECT_THROW(img.fromWriteableBitmap(&shortGray, 2, 2), std::out_of_range);
    EXPECT_THROW(img.fromWriteableBitmap(nullptr, 2, 2), std::invalid_argument);
    EXPECT_THROW(img.fromWriteableBitmapRGB(shortRgb, -1, 2), std::invalid_argument);
    EXPECT_THROW(img.setSize(2, -3), std::invalid_argument);
    // products beyond 32 bits are compared as such, not wrapped
    EXPECT_THROW(img.fromWriteableBitmapRGB(shortRgb, 65536, 65536), std::invalid_argument);
    // The 2 x 2 image of nines must survive the refusals above. In the last of them, 65536 * 65536
    // * 3 would wrap to 0 in 32 bits, and 11 bytes would then look like enough.
    EXPECT_EQ(img.getWidth(), 2);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.red->get(1, 1), 9);

    img.fromWriteableBitmapRGB({}, 0, 5);  // empty is fine
    GrayBuf gray;
    gray.fromBuf(&img);
    EXPECT_FALSE(gray.isValid());
    EXPECT_THROW(gray.fromBuf(nullptr), std::invalid_argument);
}

TEST(RGBBuf, FromBufResizesTheGrayImage) {
    RGBBuf img;
    img.setSize(4, 3);
    img.green->set(3, 2, 255);
    // Starts smaller and filled with 200, so the size and the black pixels checked below must come
    // from the source.
    GrayBuf gray(std::vector<unsigned char>(4, 200), 2, 2);
    gray.fromBuf(&img);
    EXPECT_EQ(gray.getWidth(), 4);
    EXPECT_EQ(gray.getHeight(), 3);
    EXPECT_EQ(gray.get(0, 0), 0u);
    EXPECT_EQ(gray.get(3, 2), 182u);
}

TEST(GrayBufNormalize, StretchesToTheFullRange) {
    GrayBuf two(std::vector<unsigned char>{7, 9, 9, 7}, 2, 2);
    two.normalize();
    EXPECT_EQ(two.get(0, 0), 0u);
    EXPECT_EQ(two.get(1, 0), 255u);
    EXPECT_EQ(two.get(0, 1), 255u);
    EXPECT_EQ(two.get(1, 1), 0u);

    // A flat image has a range of 0, which the stretch cannot divide by; the expected result is 0
    // in each pixel.
    GrayBuf one(std::vector<unsigned char>(6, 7), 3, 2);
    one.normalize();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(one.get(i % 3, i / 3), 0u);

    // (v - lo) * 255 / range, truncated: 10..20 -> 15 maps to 127
    GrayBuf ramp(std::vector<unsigned char>{20, 15, 10}, 3, 1);
    ramp.normalize();
    EXPECT_EQ(ramp.get(0, 0), 255u);
    EXPECT_EQ(ramp.get(1, 0), 127u);
    EXPECT_EQ(ramp.get(2, 0), 0u);

    GrayBuf empty;
    empty.normalize();
    EXPECT_FALSE(empty.isValid());
}
