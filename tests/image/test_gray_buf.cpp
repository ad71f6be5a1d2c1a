// SPDX-License-Identifier: Apache-2.0
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/image/GrayBuf.h"

using AztecCore::Image::Channel32;
using AztecCore::Image::GrayBuf;

TEST(GrayBuf, FrameIsReadRowMajorAndOnlyItsFirstBytes) {
    // Two bytes more than 3 x 2 needs; the surplus is ignored.
    const std::vector<unsigned char> frame{10, 20, 30, 40, 50, 60, 99, 98};
    GrayBuf img(frame, 3, 2);
    EXPECT_EQ(img.get(0, 0), 10u);
    EXPECT_EQ(img.get(2, 0), 30u);
    EXPECT_EQ(img.get(0, 1), 40u);
    EXPECT_EQ(img.get(2, 1), 60u);
    // This form takes no length, so the caller must make sure that width * height bytes can be
    // read.
    GrayBuf fromPointer(frame.data(), 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(fromPointer.get(x, y), img.get(x, y));
}

TEST(GrayBuf, OutsideReadsAreLightAndWritesIgnored) {
    GrayBuf img(std::vector<unsigned char>(6, 5), 3, 2);
    for (auto p : {std::pair<int, int>{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {INT32_MIN, INT32_MAX}}) {
        // Far above any stored byte, so an outside read cannot be mistaken for a pixel.
        EXPECT_EQ(img.get(p.first, p.second), 999999999u);
        img.set(p.first, p.second, 0);
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img.get(x, y), 5u);
}

TEST(GrayBuf, ValuesAreStoredModulo256) {
    GrayBuf img;
    img.setSize(2, 2);
    // 300 - 256 = 44; likewise 999999999 = 256 * 3906249 + 255.
    img.set(1, 1, 300);
    EXPECT_EQ(img.get(1, 1), 44u);
    img.set(0, 0, 999999999u);  // copying an outside read gives white
    EXPECT_EQ(img.get(0, 0), 255u);
}

TEST(GrayBuf, CopyIsIndependent) {
    GrayBuf src(std::vector<unsigned char>{1, 2, 3, 4}, 2, 2);
    GrayBuf copy(&src);
    copy.set(0, 0, 77);
    EXPECT_EQ(src.get(0, 0), 1u);
    EXPECT_EQ(copy.get(0, 0), 77u);
    EXPECT_EQ(copy.get(1, 1), 4u);
}

TEST(GrayBuf, SetSizeKeepsLinearPositions) {
    GrayBuf img(std::vector<unsigned char>{1, 2, 3, 4, 5, 6}, 3, 2);
    img.setSize(3, 2);
    EXPECT_EQ(img.get(2, 1), 6u);
    // Cells do not move, only their coordinates: pixel (0, 1) is now cell 2, which holds 3.
    img.setSize(2, 3);  // re-wrapped with the new stride
    EXPECT_EQ(img.get(0, 1), 3u);
    EXPECT_EQ(img.get(1, 2), 6u);
    img.setSize(4, 4);  // enlarged: old cells stay, new cells are 0
    EXPECT_EQ(img.get(1, 0), 2u);
    EXPECT_EQ(img.get(3, 3), 0u);
    img.clear(9);
    EXPECT_EQ(img.get(3, 3), 9u);
}

TEST(GrayBuf, ShortFrameIsRefusedWithBothSizes) {
    const std::vector<unsigned char> frame(5);
    try {
        GrayBuf img(frame, 3, 2);
        FAIL() << "short frame accepted";
    } catch (const std::invalid_argument& e) {
        const std::string text = e.what();
        // 5 is the number of bytes given, 6 the number that 3 x 2 needs.
        EXPECT_NE(text.find("5"), std::string::npos) << text;
        EXPECT_NE(text.find("6"), std::string::npos) << text;
    }
    // 70000 x 70000 must not wrap into a small product
    EXPECT_THROW(GrayBuf(frame, 70000, 70000), std::invalid_argument);
    EXPECT_THROW(GrayBuf(static_cast<const unsigned char*>(nullptr), 2, 2), std::invalid_argument);
}

// Sizes whose pixel count passes 2^31 - 1 are refused before any byte is
// read or allocated, with both sizes in the text; the largest count that
// fits is the edge.
TEST(GrayBuf, FrameTooLargeIsRefusedWithItsSizes) {
    // One byte only, so the size must be refused before the frame is read.
    const unsigned char pixel = 0;
    const struct {
        int width, height;
    } cases[] = {{46341, 46341}, {2147483647, 2}, {2, 1073741824}, {65536, 32768}};
    for (const auto& c : cases) {
        const std::string w = std::to_string(c.width), h = std::to_string(c.height);
        try {
            GrayBuf img(&pixel, c.width, c.height);
            ADD_FAILURE() << w << " x " << h << " accepted";
        } catch (const std::invalid_argument& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(w + " x " + h), std::string::npos) << text;
        }
        GrayBuf resized;
        EXPECT_THROW(resized.setSize(c.width, c.height), std::invalid_argument) << w << " x " << h;
        // The refused size leaves the image as it was, here without any size.
        EXPECT_EQ(resized.getWidth(), 0);
    }
}

TEST(GrayBuf, NegativeOrZeroSizesGiveEmptyImages) {
    const std::vector<unsigned char> none;
    // {-1, -1} has the positive product 1, so each side must be checked by itself and not just the
    // pixel count.
    for (auto wh : {std::pair<int, int>{-3, 4}, {4, -3}, {0, 5}, {-1, -1}, {0, 0}}) {
        GrayBuf img(none, wh.first, wh.second);
        EXPECT_FALSE(img.isValid());
        EXPECT_EQ(img.get(0, 0), 999999999u);
        // Writing to or clearing an empty image does nothing and must not throw.
        img.set(0, 0, 1);
        img.clear(3);
    }
    GrayBuf empty;
    EXPECT_FALSE(empty.isValid());
}

TEST(Channel32, RowSelectionsAndBoundsChecks) {
    GrayBuf img(std::vector<unsigned char>{1, 2, 3, 4, 5, 6}, 3, 2);
    Channel32& ch = *img.channel;
    ch.selectRow(1);
    // Without an argument the read steps along the row, 4 and then 5; with one it counts from the
    // start of the row.
    EXPECT_EQ(ch.rowGet(), 4u);
    EXPECT_EQ(ch.rowGet(), 5u);
    EXPECT_EQ(ch.rowGet(0), 4u);
    // Row 1 starts at cell 3, so this writes cell 5, with 260 stored as 4.
    ch.rowPut(2, 260);
    EXPECT_EQ(img.get(2, 1), 4u);
    ch.selectRow2(0);
    EXPECT_EQ(ch.rowGet2(1), 2u);
    ch.selectCol(1);
    EXPECT_EQ(ch.colGet(1), 5u);
    EXPECT_EQ(ch.get(3, 0), 4u);  // a column past the stride reaches the next row
    EXPECT_THROW(ch.get(0, 2), std::out_of_range);
    EXPECT_THROW(ch.get(-1, 0), std::out_of_range);
    // The index counts from the row start, and the bound is the whole storage, not the row: 3 + 6
    // = 9 lies past the 6 cells.
    EXPECT_THROW(ch.rowGet(6), std::out_of_range);
}

// A frame lent as const cannot have its row selections moved: the plane it
// hands out is const, and the scans that read a const source (resampling,
// here) leave a selection made by the image's owner where it was.
TEST(GrayBuf, ConstImageKeepsItsOwnersRowSelection) {
    static_assert(std::is_same<decltype(std::declval<const GrayBuf&>().channel.operator->()), const Channel32*>::value,
                  "a const image hands out a const plane");
    static_assert(std::is_same<decltype(std::declval<GrayBuf&>().channel.operator->()), Channel32*>::value,
                  "a writable image hands out a writable plane");
    GrayBuf source(std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}, 4, 2);
    Channel32& owner = *source.channel;
    owner.selectRow(1);
    owner.selectCol(2);
    EXPECT_EQ(owner.rowGet(), 50u);
    GrayBuf target(std::vector<unsigned char>(8, 0), 4, 2);
    target.initResample(4);
    target.resampleRow(&source, &target, 0);
    target.initResample(2);
    target.resampleCol(&source, &target, 1);
    EXPECT_EQ(owner.rowGet(), 60u);  // the next cell of row 1
    EXPECT_EQ(owner.colGet(0), 30u);  // column 2
}

// A borrowed frame is read in place (the caller's later bytes show through)
// until the first write, which copies it: no kind of write reaches the
// caller's bytes, and the image then reads as an assigned copy would.
TEST(GrayBuf, BorrowedFrameIsReadInPlaceAndCopiedOnFirstWrite) {
    const std::vector<unsigned char> original{1, 2, 3, 4, 5, 6};
    static const unsigned char table[256] = {};  // maps every value to 0
    // One entry for each kind of write, with the pixel it changes and the value expected there.
    // mapRun has the borrowed plane as both source and target, and runPointer has to copy before
    // it hands the pointer out, as the write through it cannot be noticed later.
    const struct {
        const char* name;
        void (*write)(GrayBuf&);
        int x, y;
        unsigned int expected;
    } writes[] = {
        {"set", [](GrayBuf& g) { g.set(1, 0, 70); }, 1, 0, 70},
        {"rowPut", [](GrayBuf& g) { g.channel->selectRow(1); g.channel->rowPut(2, 71); }, 2, 1, 71},
        {"colPut", [](GrayBuf& g) { g.channel->selectCol(0); g.channel->colPut(1, 72); }, 0, 1, 72},
        {"fillRun", [](GrayBuf& g) { g.channel->fillRun(3, 73, 2); }, 1, 1, 73},
        {"putRun", [](GrayBuf& g) { const unsigned char v = 74; g.channel->putRun(0, &v, 1); }, 0, 0, 74},
        {"mapRun", [](GrayBuf& g) { g.channel->mapRun(5, *g.channel, 5, 1, table); }, 2, 1, 0},
        {"runPointer", [](GrayBuf& g) { g.channel->runPointer(2, 1)[0] = 75; }, 2, 0, 75},
        {"clear", [](GrayBuf& g) { g.clear(76); }, 1, 1, 76},
        {"setSize", [](GrayBuf& g) { g.setSize(2, 3); }, 1, 2, 6},
    };
    for (const auto& w : writes) {
        std::vector<unsigned char> frame = original;
        GrayBuf img;
        // Nothing is copied yet, so the vector must stay alive and keep its storage until the
        // image is written to or recycled.
        img.borrow(frame, 3, 2);
        frame[4] = 50;  // read in place
        EXPECT_EQ(img.get(1, 1), 50u) << w.name;
        w.write(img);
        EXPECT_EQ(img.get(w.x, w.y), w.expected) << w.name;
        // Undoes the change made above, so any difference left in the frame comes from the write.
        frame[4] = 5;
        EXPECT_EQ(frame, original) << w.name << " wrote into the caller's frame";
        const std::string name = w.name;
        // clear and fillRun overwrite cell 4 themselves, and after setSize(2, 3) pixel (1, 1) is
        // cell 3.
        if (name != "clear" && name != "fillRun" && name != "setSize") {
            EXPECT_EQ(img.get(1, 1), 50u) << w.name << ": the copy holds the bytes as they were";
        }
    }
    // a deep copy holds the bytes; recycling lets go of the frame
    std::vector<unsigned char> frame = original;
    GrayBuf img;
    img.borrow(frame, 3, 2);
    GrayBuf copy(&img);
    frame[0] = 99;
    EXPECT_EQ(copy.get(0, 0), 1u);
    EXPECT_EQ(copy.get(2, 1), 6u);
    img.recycle();
    EXPECT_FALSE(img.isValid());
    EXPECT_EQ(img.get(0, 0), 999999999u);
}

TEST(GrayBuf, BorrowRefusesWhatAssignRefuses) {
    const std::vector<unsigned char> frame(5);
    GrayBuf img;
    EXPECT_THROW(img.borrow(frame, 3, 2), std::invalid_argument);
    EXPECT_THROW(img.borrow(frame, 70000, 70000), std::invalid_argument);
    for (auto wh : {std::pair<int, int>{-3, 4}, {4, -3}, {0, 5}}) {
        img.borrow(frame, wh.first, wh.second);
        EXPECT_FALSE(img.isValid());
        img.set(0, 0, 1);
    }
    // The earlier refusals leave the image usable, and a frame of exactly the needed length is
    // accepted.
    img.borrow(frame, 5, 1);
    EXPECT_EQ(img.getWidth(), 5);
    EXPECT_EQ(img.get(4, 0), 0u);
}
