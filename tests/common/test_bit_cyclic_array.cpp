// SPDX-License-Identifier: Apache-2.0
#include <climits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/common/BitCyclicArray.h"
#include "core/common/MemoryBuffer.h"

using AztecCore::Common::BitCyclicArray;
using AztecCore::Common::MemoryBuffer;

// Checks that a bit sequence accepts an int index from either side and folds it onto its length,
// and that a byte buffer refuses such indices instead. The wrap cases fix the arithmetic that the
// later negative writes rely on. Length 0 leaves no position to fold onto, so access throws there.
TEST(BitCyclicArray, IndicesFoldOntoTheSequence) {
    BitCyclicArray bits(28);
    struct Case { int index; int position; };
    // INT_MIN is folded in long long: its remainder by 28 is -16, and adding 28 gives position 12.
    const Case cases[] = {{0, 0},   {27, 27}, {28, 0},  {57, 1},        {-1, 27},
                          {-28, 0}, {-29, 27}, {-7, 21}, {INT_MIN, static_cast<int>((static_cast<long long>(INT_MIN) % 28 + 28) % 28)},
                          {INT_MAX, INT_MAX % 28}};
    for (const Case& c : cases) EXPECT_EQ(bits.wrapIndex(c.index), c.position) << "index " << c.index;
    EXPECT_EQ(bits.length(), 28);
}

TEST(BitCyclicArray, WritesThroughNegativeIndicesLandFromTheEnd) {
    BitCyclicArray bits(28);
    for (int i = 0; i < 28; ++i) EXPECT_FALSE(bits.get(i));
    for (int i = 0; i <= 6; ++i) bits.set(-i, true);
    // Indices 0 to -6 fold to 0 and 27 down to 22, so just those seven bits may be set.
    for (int p = 0; p < 28; ++p) EXPECT_EQ(bits.get(p), p == 0 || p >= 22) << "position " << p;
    bits.set(-7, true);
    EXPECT_TRUE(bits.get(21));
}

TEST(BitCyclicArray, EmptySequenceRefusesAccess) {
    BitCyclicArray empty(0);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_THROW(empty.get(0), std::out_of_range);
    EXPECT_THROW(empty.set(5, true), std::out_of_range);
    BitCyclicArray negative(-3);
    EXPECT_EQ(negative.length(), 0);
}

TEST(MemoryBuffer, ChecksBounds) {
    MemoryBuffer buf(4);
    buf.setB(3, 7);
    EXPECT_EQ(buf.getB(3), 7);
    EXPECT_EQ(buf.getB(0), 0);
    EXPECT_THROW(buf.setB(4, 1), std::out_of_range);
    EXPECT_THROW(buf.setB(-1, 1), std::out_of_range);
}
