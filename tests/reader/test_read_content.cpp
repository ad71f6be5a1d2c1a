// SPDX-License-Identifier: Apache-2.0
// What the symbol says beyond its bytes, from libzint's own symbols as module
// matrices: character sets per ECI segment, GS1 and FNC1 positions,
// structured append, reader initialisation and runes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/ModuleDecoding.h"
#include "reader/ResultAssembly.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using vorlix_test::AztecOptions;
using vorlix_test::ModuleMatrix;

// The outer index is x and the inner one y, as the decoder is given its modules by column.
// Swapping them would transpose the symbol, and a transposed symbol is a mirrored one: plain text
// could still read, while the rotation and mirrored checks of EveryRuneValue would not hold.
std::vector<std::vector<bool>> columnsOf(const ModuleMatrix& m) {
    std::vector<std::vector<bool>> c(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) c[x][y] = m.at(x, y);
    return c;
}

// Goes from modules straight to the decoder, with no image and no search for the symbol, so a
// failure here lies in decoding or in assembling the result.
ReadResult readMatrix(const ModuleMatrix& m) { return resultOf(AztecCore::Barcode::decodeModules(columnsOf(m))); }

ReadResult readOptions(const AztecOptions& o, const std::string& what) {
    std::string error;
    const ModuleMatrix m = vorlix_test::encodeAztecWith(o, &error);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and compiles
    // only in a void function. The encoder's own message goes into the failure text.
    EXPECT_FALSE(m.empty()) << what << ": " << error;
    if (m.empty()) return {};
    return readMatrix(m);
}

// Built from the iterator range, so control bytes such as the group separator, and zero bytes, are
// kept and compared.
std::string bytesOf(const ReadResult& r) { return std::string(r.bytes.begin(), r.bytes.end()); }

// Segments pair an ECI number with UTF-8 text. With unicode set the encoder takes the text as
// characters to convert to that set; the raw-byte cases below leave the flag alone.
AztecOptions text(std::vector<vorlix_test::ZintSegment> segments) {
    AztecOptions o;
    o.segments = std::move(segments);
    o.unicode = true;
    return o;
}

TEST(ReadContent, TextByCharacterSetOfEachSegment) {
    struct Case {
        const char* what;
        AztecOptions options;
        std::string text;  // UTF-8
        std::vector<int> ecis;
        const char* identifier;
    };
    AztecOptions latin1Bytes;  // no ECI: the bytes are ISO 8859-1
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the letter e would become part of it.
    latin1Bytes.segments = {{0, "Gr\xFC\xDF" "e \xB6"}};
    AztecOptions utf8NoEci;  // valid UTF-8 without ECI is still ISO 8859-1
    // The two bytes C3 BC would be one letter in UTF-8; the expected text has two characters,
    // U+00C3 and U+00BC, one for each byte.
    utf8NoEci.segments = {{0, "\xC3\xBC"}};
    // An expected ECI of -1 marks a segment that names no character set, and goes with ]z0; every
    // case with an ECI goes with ]z3. In the last case three sets are joined into a single UTF-8
    // text, with one entry in the list for each segment.
    const Case cases[] = {
        {"Latin-1 default", latin1Bytes, "Gr\u00FC\u00DFe \u00B6", {-1}, "]z0"},
        {"UTF-8 bytes without ECI", utf8NoEci, "\u00C3\u00BC", {-1}, "]z0"},
        {"ECI 3", text({{3, "\u00B6 ABC"}}), "\u00B6 ABC", {3}, "]z3"},
        {"ECI 7", text({{7, "\u0416\u0438\u0432\u043E"}}), "\u0416\u0438\u0432\u043E", {7}, "]z3"},
        {"ECI 4", text({{4, "\u0141\u00F3d\u017A"}}), "\u0141\u00F3d\u017A", {4}, "]z3"},
        {"ECI 9", text({{9, "\u03B1\u03B2\u03B3"}}), "\u03B1\u03B2\u03B3", {9}, "]z3"},
        {"ECI 20", text({{20, "\u65E5\u672C"}}), "\u65E5\u672C", {20}, "]z3"},
        {"ECI 26", text({{26, "\u20AC \U0001F600"}}), "\u20AC \U0001F600", {26}, "]z3"},
        {"ECI 25", text({{25, "\u00E9\u4E2D"}}), "\u00E9\u4E2D", {25}, "]z3"},
        {"ECI 22", text({{22, "\u0416\u0401"}}), "\u0416\u0401", {22}, "]z3"},
        {"three segments", text({{3, "\u00E9t\u00E9 "}, {7, "\u0416 "}, {26, "\u20AC"}}),
         "\u00E9t\u00E9 \u0416 \u20AC", {3, 7, 26}, "]z3"},
    };
    for (const Case& c : cases) {
        const ReadResult r = readOptions(c.options, c.what);
        ASSERT_EQ(r.status, ReadStatus::Read) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_TRUE(r.textExact) << c.what;
        std::vector<int> ecis;
        // Gathered into a plain list so that one comparison covers the number of segments, their
        // order and their values.
        for (const EciSegment& s : r.eciSegments) ecis.push_back(s.eci);
        EXPECT_EQ(ecis, c.ecis) << c.what;
        EXPECT_EQ(r.symbologyIdentifier, c.identifier) << c.what;
        EXPECT_EQ(r.eciSegments.front().start, 0u) << c.what;
        // Starts must strictly increase, so no two segments share one. A result with a single
        // segment skips the loop.
        for (size_t k = 1; k < r.eciSegments.size(); ++k)
            EXPECT_GT(r.eciSegments[k].start, r.eciSegments[k - 1].start) << c.what;
    }
}

TEST(ReadContent, Fnc1PositionsAndGs1) {
    struct Case {
        const char* what;
        AztecOptions options;
        std::string bytes;
        bool gs1;
        const char* identifier;
    };
    AztecOptions gs1;
    gs1.gs1 = true;
    // The brackets mark the application identifiers for the encoder and do not come back in the
    // bytes. Field 10 has a variable length and needs a separator before 21; field 01 always has
    // 14 digits and needs none.
    gs1.segments = {{0, "[01]09501101530003[10]ABC123[21]XYZ"}};
    AztecOptions gs1Fixed;
    gs1Fixed.gs1 = true;
    // Both fields have a fixed length, so the bytes are simply 2 + 14 + 2 + 6 = 24 digits with no
    // separator between them.
    gs1Fixed.segments = {{0, "[01]09501101530003[17]250101"}};
    AztecOptions gs1Eci = gs1;
    gs1Eci.segments = {{3, "[10]\xC3\xA9T\xC3\xA9"}};
    gs1Eci.unicode = false;
    const Case cases[] = {
        // a variable-length field ends with a group separator before the next
        {"GS1 variable fields", gs1, "010950110153000310ABC123\x1D" "21XYZ", true, "]z1"},
        {"GS1 fixed fields", gs1Fixed, "010950110153000317250101", true, "]z1"},
    };
    for (const Case& c : cases) {
        const ReadResult r = readOptions(c.options, c.what);
        ASSERT_EQ(r.status, ReadStatus::Read) << c.what;
        EXPECT_EQ(bytesOf(r), c.bytes) << c.what;
        EXPECT_EQ(r.gs1, c.gs1) << c.what;
        EXPECT_EQ(r.symbologyIdentifier, c.identifier) << c.what;
    }
}

// Index, count and ID must come back in structuredAppend, while bytes and text hold the part's own
// data with nothing of the header left in front.
TEST(ReadContent, StructuredAppendHeaderLeavesTheText) {
    struct Case {
        int index, count;
        std::string id;
        std::string data;
        bool gs1;
        const char* identifier;
    };
    // Indexes count from 1. The cases take in a first and a last part, a count of 26, and parts
    // both with and without an ID.
    const Case cases[] = {
        {1, 2, "", "FIRST HALF", false, "]z6"},
        {2, 2, "", "second half", false, "]z6"},
        {3, 26, "ID42", "Part 3", false, "]z6"},
        {7, 9, "ORDER", "x", false, "]z6"},
    };
    for (const Case& c : cases) {
        AztecOptions o;
        o.structIndex = c.index;
        o.structCount = c.count;
        o.structId = c.id;
        o.gs1 = c.gs1;
        o.segments = {{0, c.data}};
        const std::string what = "part " + std::to_string(c.index) + "/" + std::to_string(c.count) + " " + c.id;
        const ReadResult r = readOptions(o, what);
        ASSERT_EQ(r.status, ReadStatus::Read) << what;
        EXPECT_EQ(r.structuredAppend.index, c.index) << what;
        EXPECT_EQ(r.structuredAppend.count, c.count) << what;
        EXPECT_EQ(r.structuredAppend.id, c.id) << what;
        // after the header an FNC1 stands first in the message proper
        EXPECT_EQ(bytesOf(r), c.gs1 ? std::string("10ABC\x1D" "21X") : c.data) << what;
        EXPECT_EQ(r.text, c.gs1 ? std::string("10ABC\x1D" "21X") : c.data) << what;
        EXPECT_EQ(r.gs1, c.gs1) << what;
        EXPECT_EQ(r.symbologyIdentifier, c.identifier) << what;
    }
    AztecOptions plain;
    // The text opens with A and B, the kind of letter pair a header uses for position and count.
    // Without a header they must stay in the message.
    plain.segments = {{0, "AB no header"}};
    const ReadResult r = readOptions(plain, "plain");
    EXPECT_FALSE(r.structuredAppend.present());
    EXPECT_EQ(bytesOf(r), "AB no header");
}

// The initialisation flag is reported beside the message and must neither alter nor swallow it,
// from the smallest compact symbol up to large full-range ones.
TEST(ReadContent, ReaderInitialisationSymbolsAtSeveralSizes) {
    for (int sizeOption : {1, 2, 5, 8, 12, 20}) {
        AztecOptions o;
        o.readerInit = true;
        o.sizeOption = sizeOption;
        o.segments = {{0, "PROGRAM 7"}};
        const std::string what = "size option " + std::to_string(sizeOption);
        const ReadResult r = readOptions(o, what);
        ASSERT_EQ(r.status, ReadStatus::Read) << what;
        EXPECT_TRUE(r.readerInit) << what;
        EXPECT_EQ(bytesOf(r), "PROGRAM 7") << what;
        EXPECT_GT(r.checkCodewords, 1) << what;
        // The check count stands on both sides, so what is compared is the data count: the one in
        // the result against the one the decoder gives for a second encoding of the same options.
        EXPECT_EQ(r.dataCodewords + r.checkCodewords,
                  AztecCore::Barcode::decodeModules(columnsOf(vorlix_test::encodeAztecWith(o))).dataCodewords +
                      r.checkCodewords)
            << what;
    }
    // The same text without the flag, so that a reader which always reports initialisation fails.
    AztecOptions plain;
    plain.segments = {{0, "PROGRAM 7"}};
    EXPECT_FALSE(readOptions(plain, "plain").readerInit);
}

// All 256 values in four turns, each plain and mirrored, make 2048 readings.
TEST(ReadContent, EveryRuneValue) {
    for (int value = 0; value < 256; ++value) {
        AztecOptions o;
        o.runeValue = value;
        std::string error;
        const ModuleMatrix m = vorlix_test::encodeAztecWith(o, &error);
        // A width of 11 shows that the encoder made a rune; an empty matrix stops the test here
        // with the encoder's message.
        ASSERT_EQ(m.width, 11) << value << ": " << error;
        for (int quarters = 0; quarters < 4; ++quarters)
            for (bool mirror : {false, true}) {
                // The turn comes first and the mirroring last, so the expected rotation equals
                // quarters in both cases. Mirroring first would make one quarter turn read as
                // three, as in the frame tests.
                ModuleMatrix t = vorlix_test::rotateQuarter(m, quarters);
                if (mirror) t = vorlix_test::mirrorColumns(t);
                const ReadResult r = readMatrix(t);
                ASSERT_EQ(r.status, ReadStatus::Read) << value;
                EXPECT_EQ(r.kind, SymbolKind::Rune) << value;
                EXPECT_EQ(r.runeValue, value) << value << " turned " << quarters << (mirror ? " mirrored" : "");
                EXPECT_EQ(r.rotation, quarters) << value;
                EXPECT_EQ(r.mirrored, mirror) << value;
                EXPECT_EQ(r.symbologyIdentifier, "]zC") << value;
            }
    }
}

// The ring of a rune holds 28 bits, seven a side, as two data and five check nibbles, which repair
// two wrong nibbles. The middle module of a side is its fourth bit, so three sides put errors at
// bits 3, 10 and 17, in nibbles 0, 2 and 4.
TEST(ReadContent, CompactBullseyeOfElevenModulesWithoutRuneIsRefused) {
    AztecOptions o;
    o.runeValue = 77;
    ModuleMatrix m = vorlix_test::encodeAztecWith(o);
    // one module in each of three nibbles: more than the check nibbles repair
    for (const auto& xy : {std::pair<int, int>{5, 0}, {10, 5}, {5, 10}})
        m.set(xy.first, xy.second, !m.at(xy.first, xy.second));
    const ReadResult r = readMatrix(m);
    EXPECT_NE(r.status, ReadStatus::Read);
    // -1 means no rune. A value guessed from the damaged ring must not remain in a refused result.
    EXPECT_EQ(r.runeValue, -1);
}

}  // namespace
