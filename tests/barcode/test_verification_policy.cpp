// SPDX-License-Identifier: Apache-2.0
// The strict rule: the corrections it accepts per symbol shape and per
// pass, worked out by hand from the chance that a random word lies that
// near to some codeword, and what a decode must show besides.
#include <gtest/gtest.h>

#include "core/decoder/VerificationPolicy.h"

namespace {

using AztecCore::Barcode::DataReadReport;
using AztecCore::Barcode::passesStrictRule;
using AztecCore::Barcode::PhotoDataReads;
using AztecCore::Barcode::photoWordAttempts;
using AztecCore::Barcode::strictCorrectionLimit;

// A limit of -1 refuses even a clean read, 0 accepts only a clean read, and a higher value is the
// number of corrections allowed, at most half the check codewords.
TEST(StrictRule, CorrectionLimitPerShapeAndPass) {
    struct Case {
        const char* name;
        int n, k, bits;
        long long attempts;
        int limit;
    };
    // The cases bracket the bound: 20 check bits pass in one attempt and 18 do not. More attempts
    // tighten it: as a second word, 20 bits count against 4 attempts, which is 2^20 / 4 = 262144,
    // the odds already refused for 18 bits. As a third word, 24 bits still leave 2^24 / 13, about
    // 1.3 million, but as a later one only 2^24 / 454, about 37000.
    const Case cases[] = {
        {"no check codewords", 17, 0, 6, 1, -1},
        {"one check codeword, even of 12 bits", 200, 1, 12, 1, -1},
        {"18 check bits: a clean read is one in 262144", 17, 3, 6, 1, -1},
        {"24 check bits read clean, not corrected", 17, 4, 6, 1, 0},
        {"compact 3 layers, 3 check codewords", 51, 3, 8, 1, 0},
        {"20 check bits on the camera", 120, 2, 10, 1, 0},
        {"20 check bits as a photograph's second word", 120, 2, 10, photoWordAttempts(2), -1},
        {"24 check bits as its second word", 51, 3, 8, photoWordAttempts(2), 0},
        {"24 check bits as its third", 51, 3, 8, photoWordAttempts(3), 0},
        {"24 check bits as a later one", 51, 3, 8, photoWordAttempts(4), -1},
        {"30 check bits as a later one", 17, 5, 6, photoWordAttempts(300), 0},
        {"compact 2 layers, 8 check codewords: 2 of 4", 40, 8, 6, 1, 2},
        {"compact 4 layers, 9 check codewords: 3 of 4", 76, 9, 8, 1, 3},
        {"compact 2 layers, 13 check codewords: full capacity", 40, 13, 6, 1, 6},
        {"the same as a photograph's first word", 40, 13, 6, photoWordAttempts(1), 6},
        {"the same as its second: one less", 40, 13, 6, photoWordAttempts(2), 5},
        {"full-range 2 layers, 15 check codewords, a second word: full capacity", 48, 15, 6, photoWordAttempts(2), 7},
        {"the same as a later one: one less", 48, 15, 6, photoWordAttempts(40), 6},
        {"compact 2 layers, 13 check codewords, the last word: one less", 40, 13, 6, photoWordAttempts(306), 5},
        {"a large symbol at a high level, a 60th word: full capacity", 1664, 1000, 12, photoWordAttempts(60), 500},
        {"counts that make no code", 10, 12, 8, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strictCorrectionLimit(c.n, c.k, c.bits, c.attempts), c.limit) << c.name;
}

TEST(StrictRule, DecodeMustBeWellFormedAndWithinTheLimit) {
    DataReadReport r;
    r.totalCodewords = 40;
    r.checkCodewords = 8;
    r.codewordBits = 6;
    r.wellFormed = true;
    // Two corrections among 40 codewords of 6 bits with 8 check codewords match a random word
    // about once in 91 million. A third raises that to about once in 114000, although the code
    // itself could repair four.
    r.correctedCodewords = 2;
    EXPECT_TRUE(passesStrictRule(r, 1));
    r.correctedCodewords = 3;
    EXPECT_FALSE(passesStrictRule(r, 1)) << "one correction beyond the limit";
    r.correctedCodewords = 0;
    r.wellFormed = false;
    EXPECT_FALSE(passesStrictRule(r, 1)) << "a stream no encoder writes";
    EXPECT_FALSE(passesStrictRule(DataReadReport(), 1)) << "nothing decoded";
}

// However many new words a photograph tries, the chances its rule allows
// them add up to at most twice one camera frame's.
TEST(StrictRule, PhotographWordsShareTwoAttemptsBudget) {
    PhotoDataReads words;
    EXPECT_EQ(words.nextAttempts(), 1) << "the first word as the camera's first pass";
    double share = 0;
    for (int j = 1; j <= 100000; ++j) {
        // The allowance is asked for before the word is counted, so word j sees j - 1 earlier
        // ones. Swapping this with counted() would shift the whole sequence by one.
        const long long attempts = words.nextAttempts();
        EXPECT_EQ(attempts, photoWordAttempts(j));
        // This stops the loop at the first bad value, and as j starts at 1 it also keeps the
        // division below away from zero.
        ASSERT_GE(attempts, j) << "word " << j;
        share += 1.0 / static_cast<double>(attempts);
        words.counted();
    }
    EXPECT_EQ(words.count(), 100000);
    // The first three words alone spend 1 + 1/4 + 1/13, about 1.33, so all later ones together
    // must stay below 0.68.
    EXPECT_LT(share, 2.0);
    EXPECT_GT(share, 1.99) << "little of it left unused";
    EXPECT_EQ(photoWordAttempts(2), 4);
    EXPECT_EQ(photoWordAttempts(3), 13);
    EXPECT_EQ(photoWordAttempts(4), 454);
    EXPECT_EQ(photoWordAttempts(AztecCore::Barcode::kPhotoDataReads), 454);
    // The flat 454 cannot go on for ever, as its equal shares would add up past 2. Beyond the
    // planned reads the attempts therefore jump to 93942.
    EXPECT_EQ(photoWordAttempts(AztecCore::Barcode::kPhotoDataReads + 1), 307LL * 306)
        << "beyond the reads the search makes";
    EXPECT_EQ(photoWordAttempts(0), 1) << "no word before the first";
}

}  // namespace
