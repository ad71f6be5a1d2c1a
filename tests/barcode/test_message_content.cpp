// SPDX-License-Identifier: Apache-2.0
// FNC1 positions, ECI designators and the structured-append header in data
// bit streams written code by code (zint writes no FNC1 after a letter or two
// digits, nor after a header).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/MessageContent.h"

namespace {

using namespace AztecCore::Barcode;

// Codes as groups of 0 and 1; spaces only separate them.
MessageContent parse(const std::string& groups) {
    // The bits are gathered first because the array takes its length when it is constructed; the
    // separating spaces must not count towards it.
    std::vector<bool> v;
    for (char ch : groups)
        if (ch == '0' || ch == '1') v.push_back(ch == '1');
    AztecCore::Common::BitCyclicArray bits(static_cast<int>(v.size()));
    for (size_t k = 0; k < v.size(); ++k) bits.set(static_cast<int>(k), v[k]);
    return parseMessageContent(bits);
}

// Usable only where five-bit codes are being read: from digit mode the P/S is the four-bit 0000,
// so the digit cases below spell the sequence out.
constexpr const char* FNC1 = "00000 00000 000 ";  // P/S FLG(0)

TEST(MessageContent, Fnc1Positions) {
    struct Case {
        const char* what;
        std::string groups;
        std::string bytes;
        Fnc1Position fnc1;
    };
    // An FNC1 that marks a position leaves no byte, while one elsewhere becomes the separator
    // 0x1D. For example 11110 latches to digits, 0011 0100 gives "12", then 0000 00000 000 is the
    // FNC1 and 0101 gives "3", so the bytes are "123". The literals are split after \x1D because a
    // following 2, C or D would be read as part of the hex escape.
    const Case cases[] = {
        {"first", std::string(FNC1) + "00010", "A", Fnc1Position::First},
        {"after a letter", "00010 " + std::string(FNC1) + "00011", "AB", Fnc1Position::AfterIndicator},
        {"after two digits", "11110 0011 0100 0000 00000 000 0101", "123", Fnc1Position::AfterIndicator},
        {"after one digit", "11110 0011 0000 00000 000 0100", "1\x1D" "2", Fnc1Position::None},
        {"after two letters", "00010 00011 " + std::string(FNC1) + "00100", "AB\x1D" "C", Fnc1Position::None},
        {"first, then a separator", std::string(FNC1) + "00010 00011 00100 " + FNC1 + "00101", "ABC\x1D" "D",
         Fnc1Position::First},
    };
    for (const Case& c : cases) {
        const MessageContent m = parse(c.groups);
        EXPECT_EQ(std::string(m.bytes.begin(), m.bytes.end()), c.bytes) << c.what;
        EXPECT_EQ(m.fnc1, c.fnc1) << c.what;
        EXPECT_FALSE(m.structuredAppend.present()) << c.what;
    }
}

// The number in FLG(n) says how many four-bit digit codes follow; after them reading goes on in
// upper case, so 00010 is again 'A'.
TEST(MessageContent, EciDesignatorsSplitSegments) {
    // P/S FLG(1) '7', 'A', P/S FLG(2) '2' '6', 'B'
    const MessageContent m = parse("00000 00000 001 1001 00010 00000 00000 010 0100 1000 00011");
    EXPECT_EQ(std::string(m.bytes.begin(), m.bytes.end()), "AB");
    ASSERT_EQ(m.segments.size(), 2u);
    EXPECT_EQ(m.segments[0].eci, 7);
    EXPECT_EQ(m.segments[0].start, 0u);
    EXPECT_EQ(m.segments[1].eci, 26);
    // Starts are offsets into the bytes, to which designators add nothing: only 'A' comes before
    // the second segment.
    EXPECT_EQ(m.segments[1].start, 1u);
    EXPECT_TRUE(m.eciPresent);

    const MessageContent none = parse("00010 00011");
    // Text without a designator still forms one segment, with -1 for its ECI.
    ASSERT_EQ(none.segments.size(), 1u);
    EXPECT_EQ(none.segments[0].eci, -1);
    EXPECT_FALSE(none.eciPresent);
    // a designator with a code that is no digit names nothing
    const MessageContent bad = parse("00000 00000 001 1110 00010");
    // 1110 is the latch to upper case in the digit table; it is consumed all the same, so the next
    // code still reads as 'A'.
    EXPECT_FALSE(bad.eciPresent);
    EXPECT_EQ(std::string(bad.bytes.begin(), bad.bytes.end()), "A");
}

TEST(MessageContent, StructuredAppendHeader) {
    struct Case {
        const char* what;
        std::string groups;
        int index, count;
        std::string id, bytes;
        Fnc1Position fnc1;
    };
    // In mixed mode 11101 leads back to upper case, so the pair yields no byte and the letters
    // after it read normally.
    const std::string latches = "11101 11101 ";  // M/L U/L
    // Index and count are letters with A as 1: 00010 00100 is A, C, hence 1 of 3. An ID stands
    // before them between two spaces (00001). In a rejected header the letters stay data: C, A
    // would be 3 of 1, so "CAB" remains and index and count are 0. FNC1 right behind a valid
    // header still counts as first.
    const Case cases[] = {
        {"no ID", latches + "00010 00100 01000 00011", 1, 3, "", "GB", Fnc1Position::None},
        {"with ID", latches + "00001 01000 01001 00001 00011 00011 00010", 2, 2, "GH", "A", Fnc1Position::None},
        {"FNC1 after the header", latches + "00010 00100 " + FNC1 + "00011", 1, 3, "", "B", Fnc1Position::First},
        {"index above count", latches + "00100 00010 00011", 0, 0, "", "CAB", Fnc1Position::None},
        {"latches without letters", latches + "00010", 0, 0, "", "A", Fnc1Position::None},
        {"latches not first", "00010 11101 11101 00010 00100", 0, 0, "", "AAC", Fnc1Position::None},
    };
    for (const Case& c : cases) {
        const MessageContent m = parse(c.groups);
        EXPECT_EQ(m.structuredAppend.index, c.index) << c.what;
        EXPECT_EQ(m.structuredAppend.count, c.count) << c.what;
        EXPECT_EQ(m.structuredAppend.id, c.id) << c.what;
        EXPECT_EQ(std::string(m.bytes.begin(), m.bytes.end()), c.bytes) << c.what;
        EXPECT_EQ(m.fnc1, c.fnc1) << c.what;
    }
}

}  // namespace
