// SPDX-License-Identifier: Apache-2.0
// Mode message: orientation in all eight orientations, field values,
// correction, and the cases that must fail.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/decoder/AztecDecoder.h"
#include "tests/barcode/test_decoder_support.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Common::BitCyclicArray;
using decoder_test::bitsOf;

// Compact, 1 layer, 10 data codewords, unrotated: words 0 9 12 2 3 1 9.
const char* const kCompactRing = "1100001001 1011100001 0010001100 0000110011";

// ring[p] = base[offset + sign * p]
std::unique_ptr<BitCyclicArray> remap(const BitCyclicArray& base, int offset, int sign) {
    auto r = std::make_unique<BitCyclicArray>(base.length());
    // The index runs outside 0 to length - 1 and relies on get to wrap it: with offset -10,
    // position 0 reads base[-10], which in a 40-module ring has to be position 30.
    for (int p = 0; p < base.length(); ++p) r->set(p, base.get(offset + sign * p));
    return r;
}

BarCode compactRecord() {
    BarCode r;
    r.subtype = AztecCore::Barcode::AztecCompact;
    return r;
}

// A corner is ring position 10 k with its two neighbours; the base ring has 3, 2, 1, 0 dark
// modules there. A turn shifts that sequence, rotation 1 giving 0, 3, 2, 1, while mirrored
// rotation 0 gives 2, 3, 0, 1, which no turn produces.
TEST(DecoderMode, CompactRingInAllEightOrientations) {
    auto base = bitsOf(kCompactRing);
    for (int rotation = 0; rotation < 4; ++rotation)
        for (bool mirrored : {false, true}) {
            // turned: ring[p] = base[p - 10 r]; mirrored: ring[p] = base[10 (1 - r) - p]
            auto ring = mirrored ? remap(*base, 10 * (1 - rotation), -1)
                                 : remap(*base, -10 * rotation, 1);
            BarCode r = compactRecord();
            ASSERT_TRUE(AztecDecoder::processBullsEyeData(&r, ring.get(), false))
                << "rotation " << rotation << " mirrored " << mirrored;
            EXPECT_EQ(r.rotation, rotation);
            EXPECT_EQ(r.mirrored, mirrored);
            // Words 0 and 9 are the bits 00 001001: 0 + 1 is one layer, 9 + 1 is ten data
            // codewords. One compact layer holds 104 bits, so 17 six-bit codewords with 2 bits
            // over, and makes the symbol 15 modules wide.
            EXPECT_EQ(r.getL(), 1);
            EXPECT_EQ(r.dataCodewords, 10);
            EXPECT_EQ(r.C_w(), 17);
            EXPECT_EQ(r.B(), 6);
            EXPECT_EQ(r.SS(), 15);
            EXPECT_EQ(r.S_b(), 2);
        }
}

TEST(DecoderMode, SkipOrientationTakesTheRingAsUnturned) {
    auto base = bitsOf(kCompactRing);
    BarCode r = compactRecord();
    // Both fields start with a wrong answer, so the checks below pass only if the call overwrites
    // them.
    r.rotation = AztecCore::Barcode::Rotation180;
    r.mirrored = true;
    ASSERT_TRUE(AztecDecoder::processBullsEyeData(&r, base.get(), true));
    EXPECT_EQ(r.rotation, 0);
    EXPECT_FALSE(r.mirrored);
    EXPECT_EQ(r.dataCodewords, 10);
}

TEST(DecoderMode, TwoWrongWordsAreCorrected) {
    // message bits sit at ring positions 2..8, 12..18, 22..28, 32..38
    auto ring = bitsOf(kCompactRing);
    // Position 24 is message bit 14 + 2 = 16, the first bit of word 16 / 4 = 4, so 3 becomes 11.
    // Correction counts words, not bits: these three flips are two errors, the limit for five
    // check words.
    for (int p : {2, 3, 24}) ring->set(p, !ring->get(p));  // words 0 and 4
    BarCode r = compactRecord();
    ASSERT_TRUE(AztecDecoder::processBullsEyeData(&r, ring.get(), false));
    EXPECT_EQ(r.getL(), 1);
    EXPECT_EQ(r.dataCodewords, 10);
}

TEST(DecoderMode, CorrectAztecModeRepairsTheBitsInPlace) {
    auto good = bitsOf("0000 1001 1100 0010 0011 0001 1001");
    auto bad = bitsOf("0000 1001 1100 0010 0011 0001 1001");
    // Bit 5 lies in word 5 / 4 = 1 and turns its 9 into 13.
    bad->set(5, !bad->get(5));
    AztecDecoder::correctAztecMode(bad.get(), true);
    EXPECT_EQ(decoder_test::bitString(*bad), decoder_test::bitString(*good));
    AztecDecoder::correctAztecMode(nullptr, true);  // nothing to do, no crash
}

TEST(DecoderMode, RingsThatMustFail) {
    auto base = bitsOf(kCompactRing);

    // corner groups 3, 3, 1, 0: no orientation; the record keeps its own
    auto ring = bitsOf(kCompactRing);
    // Position 11 is a neighbour of corner 10, whose dark count rises from 2 to 3. Two corners
    // with three dark modules fit neither a turn nor a mirror image.
    ring->set(11, true);
    BarCode r = compactRecord();
    r.rotation = AztecCore::Barcode::Rotation270;
    r.mirrored = true;
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(&r, ring.get(), false));
    EXPECT_EQ(r.rotation, 3);
    EXPECT_TRUE(r.mirrored);
    EXPECT_EQ(r.getL(), 0);

    // subtype not set: the orientation is written, nothing else
    BarCode none;
    none.rotation = AztecCore::Barcode::Rotation90;
    // Offset -20 is rotation 2, unlike the Rotation90 set above, so the check below shows that the
    // orientation was written although the call failed.
    auto turned = remap(*base, -20, 1);
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(&none, turned.get(), false));
    EXPECT_EQ(none.rotation, 2);
    EXPECT_EQ(none.getL(), 0);

    // a compact ring under a full-range record, and rings of no use at all
    BarCode full;
    full.subtype = AztecCore::Barcode::AztecFullrange;
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(&full, base.get(), false));
    BarCode c = compactRecord();
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(&c, nullptr, false));
    BitCyclicArray empty(0);
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(&c, &empty, false));
    EXPECT_FALSE(AztecDecoder::processBullsEyeData(nullptr, base.get(), false));
}

TEST(DecoderMode, ManyWrongWordsAreNotAccepted) {
    // five of seven words wrong, orientation marks intact
    auto ring = bitsOf(kCompactRing);
    for (int p : {2, 6, 13, 17, 24}) ring->set(p, !ring->get(p));
    BarCode r = compactRecord();
    const bool ok = AztecDecoder::processBullsEyeData(&r, ring.get(), false);
    // Success with another message is tolerated: five errors are beyond the two that can be
    // corrected, and the damaged ring may lie closer to a different valid message.
    EXPECT_FALSE(ok && r.getL() == 1 && r.dataCodewords == 10)
        << "five wrong words cannot give back the true message";
}

TEST(DecoderMode, FullRangeRingIgnoresTheReferenceLineModules) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("FULL RANGE", 6);
    ASSERT_FALSE(m.empty());
    BarCode r;
    std::unique_ptr<BitCyclicArray> ring;
    ASSERT_TRUE(decoder_test::readRing(m, r, ring));
    ASSERT_EQ(r.subtype, AztecCore::Barcode::AztecFullrange);
    ASSERT_EQ(ring->length(), 56);
    for (bool flip : {false, true}) {
        // A side has 14 modules and these positions are the middles. The flip changes the ring
        // itself, so the unflipped pass has to come first.
        if (flip)
            for (int p : {7, 21, 35, 49}) ring->set(p, !ring->get(p));
        BarCode f;
        f.subtype = AztecCore::Barcode::AztecFullrange;
        ASSERT_TRUE(AztecDecoder::processBullsEyeData(&f, ring.get(), false)) << flip;
        EXPECT_EQ(f.rotation, 0);
        EXPECT_FALSE(f.mirrored);
        EXPECT_EQ(f.getL(), 2);
        EXPECT_EQ(f.SS(), 23);
    }
}

}  // namespace
