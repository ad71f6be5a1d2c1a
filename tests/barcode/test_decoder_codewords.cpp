// SPDX-License-Identifier: Apache-2.0
// Bit helpers and codeword correction: stuffed bits, illegal codewords,
// output length, refused records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/decoder/AztecDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/barcode/test_decoder_support.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Common::BitCyclicArray;
using decoder_test::bitsOf;
using decoder_test::bitString;

TEST(DecoderBits, Bits2IntsExtractIntAndInts2Bits) {
    auto bits = bitsOf("1011 0010");
    EXPECT_EQ(AztecDecoder::bits2Ints(bits.get(), 0, 2, 4), (std::vector<int>{11, 2}));
    // reads positions 6, 7, 0, 1
    EXPECT_EQ(AztecDecoder::bits2Ints(bits.get(), 6, 1, 4), (std::vector<int>{10}));

    // The position is advanced past the bits read: bits 3 to 7 are 10010, and it ends at 8, one
    // past the last bit, without wrapping to 0.
    int position = 3;
    EXPECT_EQ(AztecDecoder::extractInt(bits.get(), position, 5), 0b10010);
    EXPECT_EQ(position, 8);

    std::vector<int> values{5, 12};
    BitCyclicArray* out = new BitCyclicArray(8);
    // The guard owns the array, and the pointer comparison below holds that the call filled this
    // same one. In four bits each, 5 and 12 give 0101 and 1100.
    std::unique_ptr<BitCyclicArray> guard(out);
    EXPECT_EQ(AztecDecoder::ints2Bits(values, 2, 4, out), 2);
    EXPECT_EQ(out, guard.get());
    EXPECT_EQ(bitString(*out), "01011100");
}

// A record of data codewords only: no check words, so the words pass as
// they are and only the stuffing rules act.
struct DataOnly {
    BarCode record;
    std::unique_ptr<BitCyclicArray> bits;
    DataOnly(const std::string& codewords, int B, int D) {
        record.codewordBits = B;
        record.totalCodewords = D;
        record.dataCodewords = D;
        bits = bitsOf(codewords);
    }
};

// The word "null" keeps a refused record apart from an empty result. The count starts at -1 so
// that a call that leaves it unset shows up; an exception passes through to the caller.
std::string corrected(DataOnly& d, int* count = nullptr) {
    int n = -1;
    std::unique_ptr<BitCyclicArray> out(AztecDecoder::correctAztecData(d.bits.get(), &d.record, n));
    if (count) *count = n;
    return out ? bitString(*out) : "null";
}

// When all bits of a codeword but the last are equal, the last is stuffing and is dropped: 000001
// gives 00000. In 000011 the first five differ, so all six stay. Two codewords can therefore give
// 5 + 6 = 11 bits.
TEST(DecoderCodewords, StuffedBitsAreRemovedAndTheOutputIsExactlyAsLong) {
    struct {
        const char* codewords;
        int B;
        const char* expected;
    } cases[] = {
        {"000001", 6, "00000"},
        {"111110", 6, "11111"},
        {"000011", 6, "000011"},
        {"000001 001100", 6, "00000001100"},  // 11 bits, no trailing false
        {"00000001 11111110 10000000", 8, "0000000" "1111111" "10000000"},
        {"0000000001 1111111110", 10, "000000000" "111111111"},
    };
    for (const auto& c : cases) {
        // The number of codewords follows from the bits: 12 bits in codewords of 6 make 2.
        DataOnly d(c.codewords, c.B, bitsOf(c.codewords)->length() / c.B);
        int count = -1;
        EXPECT_EQ(corrected(d, &count), c.expected) << c.codewords;
        EXPECT_EQ(count, d.record.C_w()) << "no check words: the count is C_w";
    }
}

TEST(DecoderCodewords, AllZeroOrAllOneDataCodewordIsIllegal) {
    struct {
        const char* codewords;
        int B;
    } cases[] = {{"000000", 6}, {"111111", 6}, {"000011 111111", 6}, {"00000000", 8},
                 {"111111111111", 12}};
    // One illegal codeword is enough, even after a legal one as in 000011 111111. Here the call
    // throws, unlike a refused record, which gives null.
    for (const auto& c : cases) {
        DataOnly d(c.codewords, c.B, bitsOf(c.codewords)->length() / c.B);
        // An arbitrary value that the call must not overwrite before it throws.
        int count = 7;
        try {
            std::unique_ptr<BitCyclicArray> out(
                AztecDecoder::correctAztecData(d.bits.get(), &d.record, count));
            ADD_FAILURE() << c.codewords << " accepted";
        } catch (const Aztec::ReedSolomon::IllegalSymbolException& e) {
            EXPECT_STREQ(e.what(), "Illegal series of bits");
        }
        EXPECT_EQ(count, 7) << "a failed call leaves the count alone";
    }
}

// Each record lacks one requirement: data codewords, a codeword width, or no more data codewords
// than there are in total (3 of 2). These and null arguments give null without an exception, so
// callers have to handle both ways of failing.
TEST(DecoderCodewords, RefusedRecords) {
    auto bits = bitsOf("000011 000011");
    int count = 0;
    BarCode noData;
    noData.codewordBits = 6;
    noData.totalCodewords = 2;
    EXPECT_EQ(AztecDecoder::correctAztecData(bits.get(), &noData, count), nullptr);
    BarCode noBits;
    noBits.totalCodewords = 2;
    noBits.dataCodewords = 2;
    EXPECT_EQ(AztecDecoder::correctAztecData(bits.get(), &noBits, count), nullptr);
    BarCode tooMany;
    tooMany.codewordBits = 6;
    tooMany.totalCodewords = 2;
    tooMany.dataCodewords = 3;
    EXPECT_EQ(AztecDecoder::correctAztecData(bits.get(), &tooMany, count), nullptr);
    EXPECT_EQ(AztecDecoder::correctAztecData(nullptr, &tooMany, count), nullptr);
    EXPECT_EQ(AztecDecoder::correctAztecData(bits.get(), nullptr, count), nullptr);
}

}  // namespace
