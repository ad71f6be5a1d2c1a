// SPDX-License-Identifier: Apache-2.0
// The verification margin of the extra search passes: the stream shape, the
// correction budget, and that clean encoder output always passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/VerificationMargin.h"
#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/barcode/test_decoder_support.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::DataReadReport;
using AztecCore::Barcode::chanceOfRandomAcceptance;
using AztecCore::Barcode::passesVerificationMargin;
using AztecCore::Barcode::withinVerificationMargin;
using decoder_test::bitsOf;
using decoder_test::decodeMatrix;

// Each case spells the stream out code by code. Upper-case letters take five bits, so 00010 is A
// and 00011 is B, while the digit codes after the latch 11110 take four.
TEST(VerificationMargin, StreamShape) {
    struct Case {
        const char* name;
        std::string bits;
        int maxPadding;
        bool wellFormed;
        std::string bytes;
    };
    // maxPadding is the longest run of ones accepted at the end. In the flag cases 00000 00000
    // opens a flag and the next three bits are its digit count, with 111 reserved. ECI digits are
    // digit-mode codes, where 0010 is 0 and 0101 is 3, but 1100 is a comma. In the binary runs,
    // 11111 is followed by a five-bit length: 00011 promises three bytes, and the stream stops
    // inside the second.
    const Case cases[] = {
        {"ends on a code", "00010 00011", 5, true, "AB"},
        {"padding ones", "00010 00011 111", 5, true, "AB"},
        {"padding as long as allowed", "00010 00011 11111", 5, true, "AB"},
        {"padding longer than the last codeword", "00010 00011 111111", 5, false, "AB"},
        {"zero in the padding", "00010 00011 101", 5, false, "AB"},
        {"code cut off by the end", "00010 00011 00", 5, false, "AB"},
        {"reserved flag", "00000 00000 111 00010", 5, false, "A"},
        {"ECI digit that is no digit", "00000 00000 001 1100 00010", 5, false, "A"},
        {"ECI digits", "00000 00000 010 0010 0101 00010", 5, true, "A"},
        {"binary run cut off", "11111 00011 01000001 0100", 5, false, "A"},
        {"binary run complete, then padding", "11111 00001 01000001 1111", 5, true, "A"},
        {"digit latch, digits, padding", "11110 0011 0100 111", 6, true, "12"},
    };
    for (const Case& c : cases) {
        auto stream = bitsOf(c.bits);
        // Starting from the opposite of the expected answer makes the test fail if the call leaves
        // the flag unwritten.
        bool wellFormed = !c.wellFormed;
        std::unique_ptr<std::vector<unsigned char>> out(
            AztecDecoder::translateFromBinaryStream(stream.get(), c.maxPadding, wellFormed));
        EXPECT_EQ(wellFormed, c.wellFormed) << c.name;
        // the shape check never changes the bytes of the plain decoding
        std::unique_ptr<std::vector<unsigned char>> plain(AztecDecoder::translateFromBinaryStream(stream.get()));
        EXPECT_EQ(decoder_test::bytesOf(*out), c.bytes) << c.name;
        EXPECT_EQ(*out, *plain) << c.name;
    }
}

TEST(VerificationMargin, CorrectionBudgetLeavesTwoCheckCodewords) {
    // most corrections accepted for K check codewords; -1: none at all
    const std::pair<int, int> budget[] = {{0, -1}, {1, -1}, {2, 0}, {3, 0}, {4, 1},
                                          {5, 1},  {6, 2},  {7, 2}, {40, 19}, {41, 19}};
    // From two check codewords on, the allowance is (K - 2) / 2 rounded down, so both 40 and 41
    // give 19. Running corrected up to K also covers counts far beyond what the code could repair.
    for (auto [k, most] : budget) {
        for (int corrected = 0; corrected <= k; ++corrected)
            EXPECT_EQ(withinVerificationMargin(corrected, k), corrected <= most) << "K=" << k << " c=" << corrected;
        // A negative count is not a very good read: it must be refused even where the upper limit
        // alone would let it through.
        EXPECT_FALSE(withinVerificationMargin(-1, k)) << "K=" << k;
        // in a large field the chance stays far below its bound
        DataReadReport report;
        report.checkCodewords = k;
        report.totalCodewords = 1000;
        report.codewordBits = 12;
        // For K below 2 the report claims a clean read, so the refusal below comes from the
        // missing check codewords and not from an odd correction count.
        report.correctedCodewords = most < 0 ? 0 : most;
        report.wellFormed = false;
        // Shape and budget are separate conditions: the same report fails with wellFormed false,
        // and setting that one flag is enough to pass it when the budget allows.
        EXPECT_FALSE(passesVerificationMargin(report)) << "K=" << k;
        report.wellFormed = true;
        EXPECT_EQ(passesVerificationMargin(report), most >= 0) << "K=" << k;
    }
}

// The chance is what the decoder does: every word of a small code over
// GF(16), decoded, accepted with at most c corrections.
TEST(VerificationMargin, ChanceOfRandomAcceptanceMatchesTheDecoder) {
    struct Case {
        int n, k, c;
    };
    // The codes are short enough to try all 16^4 = 65536 words. For {4, 2, 0} the 256 codewords
    // are accepted, a chance of 1/256. Allowing one correction adds 4 * 15 neighbours to each
    // codeword, which gives 61/256. No word is counted twice, because 2c never exceeds K in these
    // cases.
    const Case cases[] = {{4, 2, 0}, {4, 2, 1}, {4, 3, 0}, {4, 3, 1}, {4, 4, 2}};
    Aztec::ReedSolomon::ReedSolomonDecoder decoder(&Aztec::ReedSolomon::GenericGF::AztecParam);
    for (const Case& c : cases) {
        long long accepted = 0, words = 1;
        for (int i = 0; i < c.n; ++i) words *= 16;
        for (long long w = 0; w < words; ++w) {
            std::vector<int> block(static_cast<size_t>(c.n));
            // Four bits of w make one codeword, the lowest four first, so counting w upward visits
            // each possible block once. The block is built anew for each word, so corrections
            // written into it cannot leak into the next.
            for (int i = 0; i < c.n; ++i) block[static_cast<size_t>(i)] = static_cast<int>((w >> (4 * i)) & 15);
            try {
                // A word the decoder cannot correct throws and simply goes uncounted. One it
                // corrects with more than c changes is decoded but not accepted, which is why the
                // returned count is compared.
                if (decoder.decode(block, c.k) <= c.c) ++accepted;
            } catch (const Aztec::ReedSolomon::ReedSolomonException&) {
            }
        }
        const double counted = static_cast<double>(accepted) / static_cast<double>(words);
        // The tolerance is relative, since the chances range from 1/4096 to 61/256 and a fixed one
        // would be too loose for the smallest.
        EXPECT_NEAR(chanceOfRandomAcceptance(c.c, c.n, c.k, 4), counted, counted * 1e-9)
            << "n=" << c.n << " K=" << c.k << " c=" << c.c;
    }
    // Impossible input, more check codewords than codewords or a negative correction count, gives
    // certainty. A result of 0 would instead read as the strongest possible evidence for the
    // decode.
    EXPECT_EQ(chanceOfRandomAcceptance(0, 3, 4, 4), 1.0);
    EXPECT_EQ(chanceOfRandomAcceptance(-1, 10, 4, 4), 1.0);
}

// Small fields: a margin that holds in the large fields is not enough there.
TEST(VerificationMargin, SmallFieldsNeedMoreCheckCodewords) {
    DataReadReport report;
    report.wellFormed = true;
    report.totalCodewords = 40;
    report.codewordBits = 6;
    report.checkCodewords = 4;
    // One correction is within the budget for four check codewords, so only the chance can refuse
    // it. With 6 bits it is (1 + 40 * 63) / 2^24, about 1 in 6700. A clean read has 1 in 2^24, and
    // the same single correction with 10 bits has about 1 in 27 million.
    report.correctedCodewords = 1;
    EXPECT_FALSE(passesVerificationMargin(report));
    report.correctedCodewords = 0;
    EXPECT_TRUE(passesVerificationMargin(report));
    report.codewordBits = 10;
    report.correctedCodewords = 1;
    EXPECT_TRUE(passesVerificationMargin(report));
}

// Every clean symbol an encoder writes is well formed, at every size, with
// the padding of any length the payload leaves.
TEST(VerificationMargin, CleanSymbolsAreWellFormed) {
    const std::string payloads[] = {
        "A", "AB", "ABC", "abc def", "0123456789", "Mixed Case 12, 34. End\r\n", std::string("\x80\x81\xfe", 3),
        "http://example.com/?q=1", "x", "12345", "HELLO world 42",
    };
    const int sizes[] = {1, 2, 3, 4, 5, 6, 8, 12, 20, 36};
    for (int size : sizes) {
        for (const std::string& payload : payloads) {
            for (int ecc : {0, 1}) {
                const auto m = vorlix_test::encodeAztec(payload, size, ecc);
                // An empty matrix is passed over, not failed, so the sweep covers only the
                // combinations for which the encoder returned a symbol.
                if (m.empty()) continue;
                SCOPED_TRACE("size=" + std::to_string(size) + " ecc=" + std::to_string(ecc) + " '" + payload + "'");
                const auto d = decodeMatrix(m);
                ASSERT_TRUE(d.dataRead);
                EXPECT_EQ(d.bytes, payload);
                EXPECT_TRUE(d.report.wellFormed);
                EXPECT_EQ(d.report.correctedCodewords, 0);
                // The report must agree with the geometry of the record, because the margin is
                // computed from the report alone.
                EXPECT_EQ(d.report.checkCodewords, d.record.K());
                EXPECT_EQ(d.report.totalCodewords, d.record.C_w());
                EXPECT_EQ(d.report.codewordBits, d.record.B());
                // Being clean is not sufficient. Shape and corrections are settled by the checks
                // above, so the outcome must equal the two remaining conditions, and a symbol with
                // fewer than two check codewords is refused even when read perfectly.
                EXPECT_EQ(passesVerificationMargin(d.report),
                          d.record.K() >= 2 && chanceOfRandomAcceptance(0, d.record.C_w(), d.record.K(), d.record.B()) <=
                                                   AztecCore::Barcode::kMaxChanceOfRandomAcceptance);
            }
        }
    }
}

}  // namespace
