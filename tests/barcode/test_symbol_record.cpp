// SPDX-License-Identifier: Apache-2.0
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/record/BarCode.h"

using namespace AztecCore::Barcode;

namespace {

// Bits of the data layers: 8 (s - 2) per layer, outermost side s, each inner layer 4 less.
int layerBits(int outerSide, int layers) {
    int bits = 0;
    // Worked for one compact layer of side 15, the sum is 8 * 13 = 104, and a second layer around
    // it with side 19 adds 8 * 17 = 136.
    for (int l = 0, s = outerSide; l < layers; ++l, s -= 4) bits += 8 * (s - 2);
    return bits;
}

}  // namespace

TEST(BarCode, GeometryTablesCoverTheDataLayersExactly) {
    for (int L = 1; L <= 4; ++L) {
        BarCode r;
        r.subtype = AztecCompact;
        r.setL(L);
        // With one layer this is 17 * 6 + 2 = 104 = 8 * (15 - 2), so S_b takes up the bits too few
        // to fill another codeword.
        EXPECT_EQ(r.C_w() * r.B() + r.S_b(), layerBits(r.SS(), L)) << "compact L=" << L;
        EXPECT_EQ(r.refLines(), 0);
    }
    for (int L = 1; L <= 32; ++L) {
        BarCode r;
        r.subtype = AztecFullrange;
        r.setL(L);
        // Reference lines hold no data, so they come off the side before the layers are summed.
        // For 32 layers the side is 151 - 9 = 142, and the sum of 19968 bits equals 1664 codewords
        // of 12 bits with none left over.
        EXPECT_EQ(r.C_w() * r.B() + r.S_b(), layerBits(r.SS() - r.refLines(), L)) << "full L=" << L;
        const int expectedLines = L <= 4 ? 1 : L <= 11 ? 3 : L <= 19 ? 5 : L <= 26 ? 7 : 9;
        EXPECT_EQ(r.refLines(), expectedLines) << "full L=" << L;
    }
}

TEST(BarCode, AccessorsFollowTheLayerCount) {
    BarCode fresh;
    EXPECT_EQ(fresh.C_b(), 0);
    EXPECT_EQ(fresh.K(), 0);
    EXPECT_EQ(fresh.getL(), 0);
    EXPECT_EQ(fresh.refLines(), 1);  // subtype 0 counts as full-range with SS 0

    BarCode c;
    c.subtype = AztecCompact;
    c.setL(1);
    c.dataCodewords = 10;
    EXPECT_EQ(c.B(), 6);
    EXPECT_EQ(c.C_w(), 17);
    EXPECT_EQ(c.SS(), 15);
    EXPECT_EQ(c.S_b(), 2);
    // C_b counts whole codewords only, 17 * 6 = 102 of the 104 layer bits, and K is what the data
    // codewords leave, 17 - 10 = 7.
    EXPECT_EQ(c.C_b(), 102);
    EXPECT_EQ(c.K(), 7);

    BarCode f;  // subtype 0 uses the full-range tables
    // The codeword count is not monotonic in the layers: eight layers hold 1920 bits as 240
    // codewords of 8 bits, nine hold 2304 as 230 of 10 bits. The record is also reused here, so
    // setL must replace what the previous call chose.
    f.setL(9);
    EXPECT_EQ(f.C_w(), 230);
    f.setL(8);
    EXPECT_EQ(f.C_w(), 240);
    f.setL(32);
    EXPECT_EQ(f.B(), 12);
    EXPECT_EQ(f.C_w(), 1664);
    EXPECT_EQ(f.SS(), 151);
    EXPECT_EQ(f.refLines(), 9);

    EXPECT_THROW(c.setL(5), std::out_of_range);
    EXPECT_THROW(f.setL(0), std::out_of_range);
    EXPECT_THROW(f.setL(33), std::out_of_range);
}
