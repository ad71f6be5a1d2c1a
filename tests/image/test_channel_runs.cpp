// SPDX-License-Identifier: Apache-2.0
// Run copies into the plane: inside they land cell for cell, any run that
// leaves the storage is refused whole.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "core/image/Channel32.h"

namespace {

using AztecCore::Image::Channel32;

std::vector<unsigned int> cells(const Channel32& c) {
    std::vector<unsigned int> v;
    for (int i = 0; i < static_cast<int>(c.storageSize()); ++i) v.push_back(c.get(i, 0));
    return v;
}

TEST(Channel32Runs, CopyAndFillInsideThePlane) {
    Channel32 c;
    c.setSize(4, 3);
    const unsigned char src[] = {1, 2, 3, 4, 5};
    c.putRun(3, src, 5);
    c.fillRun(9, 0x1ff, 3);  // stored modulo 256
    EXPECT_EQ(cells(c), (std::vector<unsigned int>{0, 0, 0, 1, 2, 3, 4, 5, 0, 255, 255, 255}));
    c.putRun(11, nullptr, 0);  // empty runs touch nothing, even at the end
    c.fillRun(12, 7, 0);
    EXPECT_EQ(c.get(3, 2), 255u);
}

TEST(Channel32Runs, RunsLeavingTheStorageAreRefusedWhole) {
    struct Case {
        long long start;
        int count;
    };
    const Case cases[] = {{10, 3}, {12, 1}, {-1, 2}, {LLONG_MIN, 1}, {0, 13}, {LLONG_MAX, INT_MAX}};
    const unsigned char src[13] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    for (const Case& k : cases) {
        Channel32 c;
        c.setSize(4, 3);
        EXPECT_THROW(c.putRun(k.start, src, k.count), std::out_of_range) << k.start << " + " << k.count;
        EXPECT_THROW(c.fillRun(k.start, 9, k.count), std::out_of_range) << k.start << " + " << k.count;
        EXPECT_EQ(cells(c), std::vector<unsigned int>(12, 0u)) << k.start << " + " << k.count;
    }
}

TEST(Channel32Runs, MappedRunsReadOnePlaneAndWriteAnother) {
    Channel32 src, dst;
    src.setSize(4, 2);
    dst.setSize(4, 2);
    for (int i = 0; i < 8; ++i) src.set(i, 0, static_cast<unsigned int>(i * 40));
    unsigned char table[256];
    for (int v = 0; v < 256; ++v) table[v] = v >= 128 ? 255 : 0;
    dst.mapRun(2, src, 1, 5, table);  // cells 1..5 of src (40..200) into 2..6
    EXPECT_EQ(cells(dst), (std::vector<unsigned int>{0, 0, 0, 0, 0, 255, 255, 0}));
    EXPECT_THROW(dst.mapRun(4, src, 0, 5, table), std::out_of_range);  // leaves dst
    EXPECT_THROW(dst.mapRun(0, src, 6, 3, table), std::out_of_range);  // leaves src
    EXPECT_EQ(cells(dst), (std::vector<unsigned int>{0, 0, 0, 0, 0, 255, 255, 0}));
}

TEST(Channel32Runs, CopiedPlaneKeepsItsOwnCells) {
    Channel32 a;
    a.setSize(2, 2);
    a.set(1, 1, 40);
    Channel32 b(&a);
    b.set(0, 0, 7);
    b.setSize(4, 4);  // grows the copy only
    b.set(3, 3, 8);
    EXPECT_EQ(a.storageSize(), 4u);
    EXPECT_EQ(a.get(0, 0), 0u);
    EXPECT_THROW(a.get(3, 3), std::out_of_range);
    EXPECT_EQ(b.get(1, 1), 0u);  // stride 4 now: cell 5
    EXPECT_EQ(b.get(3, 0), 40u);  // cell 3 keeps the copied value
    EXPECT_EQ(b.get(3, 3), 8u);
}

}  // namespace
