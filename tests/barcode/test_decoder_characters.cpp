// SPDX-License-Identifier: Apache-2.0
// Character decoding: tables, shifts, latches, binary shift, FLG(n).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/decoder/AztecDecoder.h"
#include "tests/barcode/test_decoder_support.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using decoder_test::bitsOf;

// Runs the decoder on a readable bit string, in which the blanks only separate the codes for the
// reader. The decoder hands back a raw pointer that the caller owns, so it goes straight into a
// unique_ptr.
std::string translate(const std::string& bits) {
    auto stream = bitsOf(bits);
    std::unique_ptr<std::vector<unsigned char>> out(AztecDecoder::translateFromBinaryStream(stream.get()));
    return decoder_test::bytesOf(*out);
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Most significant bit first, the order the bytes of a binary shift have in the stream: 200 gives
// 11001000.
std::string byteBits(int v) {
    std::string s;
    for (int b = 7; b >= 0; --b) s += ((v >> b) & 1) ? '1' : '0';
    return s;
}

// The expected strings come from C literals, so a zero byte in one would end it there.
struct Case {
    const char* name;
    std::string bits;
    std::string expected;
};

// Codes are five bits wide but four in digit mode, so a wrong mode also misplaces the codes after
// it. In the digit case 1111 shifts to upper for 00010 (A) alone, then the four-bit 1110 latches
// upper and 00011 is B.
TEST(DecoderCharacters, CodeSequencesGiveTheirBytes) {
    const Case cases[] = {
        {"upper", "00010 00011", "AB"},
        {"latch lower", "11100 00010", "a"},
        {"latch digits", "11110 0011 0100", "12"},
        {"punct shift ends after one code", "00000 00011 00010", ". A"},
        {"upper shift inside lower", "11100 11100 00011 00010", "Ba"},
        {"binary shift of two", "11111 00010 01000001 01000010 00010", "ABA"},
        {"trailing bits shorter than a code", "00010 00011 00", "AB"},
        {"mixed latch and back", "11101 00010 10100 11101 00011", "\x01@B"},
        {"punct latch two-char codes", "11101 11110 00010 00100 00101 11111 00010",
         "\r\n, : A"},
        {"digit table specials", "11110 0001 1100 1101 1111 00010 1110 00011", " ,.AB"},
        {"binary shift under a lower latch returns to lower", "11100 11111 00001 11111111 00010",
         "\xff" "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(translate(c.bits), c.expected) << c.name;
}

TEST(DecoderCharacters, BinaryShiftLongRunAndTruncatedRun) {
    std::string bits = "11111 00000 00000000001";  // 0 + 31 + 1 = 32 bytes
    std::string expected;
    for (int i = 0; i < 32; ++i) {
        bits += byteBits(200 + i);
        expected += static_cast<char>(200 + i);
    }
    // The closing A shows that the run ended on the right bit and that upper mode came back.
    EXPECT_EQ(translate(bits + "00010"), expected + "A");
    // a run announced longer than the stream stops at the last whole byte
    EXPECT_EQ(translate("11111 00011 01000001 0100"), "A");
}

// Punct shift and the flag code, both 00000, lead to a three-bit number: 0 is FNC1, 1 to 6 count
// the ECI digits, 7 is reserved. A digit's code is its value plus two, so 0101 is 3.
TEST(DecoderCharacters, FlagReadsItsNumberAndDigits) {
    const Case cases[] = {
        // FNC1 first: nothing; FNC1 later: group separator
        {"FNC1 at start", "00000 00000 000 00010", "A"},
        {"FNC1 after data", "00010 00000 00000 000 00011", "A\x1d" "B"},
        // ECI 3 (one digit) passes over, bytes unchanged
        {"ECI one digit", "00000 00000 001 0101 00010 00011 00100", "ABC"},
        {"ECI six digits", "00000 00000 110 0010 0010 0010 0010 0010 0101 00010", "A"},
        {"reserved flag", "00000 00000 111 00010", "A"},
        {"flag cut off by the end", "00010 00000 00000 00", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(translate(c.bits), c.expected) << c.name;
}

TEST(DecoderCharacters, OutputGrowsPastTheOldBufferSize) {
    // M/L, P/L, then period-space codes: 2 bytes per 5 bits
    for (int count : {10, 20, 22, 200}) {
        // 200 codes take 1000 bits, or 125 bytes, yet give 400 bytes, so the input's byte count is
        // no bound for the output.
        const std::string bits = "11101 11110" + repeat("00011", count);
        EXPECT_EQ(translate(bits), repeat(". ", count)) << count << " codes";
    }
}

TEST(DecoderCharacters, EmptyAndMissingStreams) {
    EXPECT_EQ(translate(""), "");
    std::unique_ptr<std::vector<unsigned char>> out(AztecDecoder::translateFromBinaryStream(nullptr));
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->empty());
}

// The index is the code value. Negative entries are control codes, such as -'u' for the upper
// shift, at 28 in lower and 15 in digit mode.
TEST(DecoderCharacters, TablesHoldTheStandardAssignment) {
    EXPECT_EQ(AztecDecoder::tabU[2], 'A');
    EXPECT_EQ(AztecDecoder::tabU[27], 'Z');
    EXPECT_EQ(AztecDecoder::tabL[28], -'u');
    EXPECT_EQ(AztecDecoder::tabM[14], 13);
    EXPECT_EQ(AztecDecoder::tabM[15], 27);
    EXPECT_EQ(AztecDecoder::tabM[26], 126);
    EXPECT_EQ(AztecDecoder::tabM[27], 127);
    EXPECT_EQ(AztecDecoder::tabP[0], -'F');
    EXPECT_EQ(AztecDecoder::tabP[20], '/');
    EXPECT_EQ(AztecDecoder::tabP[26], '?');
    EXPECT_EQ(AztecDecoder::tabD[13], '.');
    EXPECT_EQ(AztecDecoder::tabD[15], -'u');
}

}  // namespace
