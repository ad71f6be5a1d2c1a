// SPDX-License-Identifier: Apache-2.0
// The built-in converter (what a build without iconv uses) against glibc's
// iconv on every byte of the single-byte sets and on multi-byte samples.
#include <gtest/gtest.h>

#include <string>

#include "core/text/CharacterSets.h"

namespace {

using namespace AztecCore::Text;

// A refused ECI is recorded as a failure without stopping the test, so the caller still compares
// whatever text was produced and both problems show in one run.
std::string utf8(int eci, const std::string& bytes, bool builtin) {
    std::string out;
    const bool known = builtin ? appendUtf8Builtin(eci, bytes, out) : appendUtf8(eci, bytes, out);
    EXPECT_TRUE(known) << "ECI " << eci;
    return out;
}

TEST(CharacterSets, BuiltinAgreesWithTheLibraryOnEverySingleByte) {
    for (int eci : {kNoEci, 1, 3, 7, 27, 170}) {
        for (int b = 0; b < 256; ++b) {
            // The count-and-character constructor keeps byte 0 as a one-byte string, where a plain
            // literal would end before it.
            const std::string byte(1, static_cast<char>(b));
            EXPECT_EQ(utf8(eci, byte, true), utf8(eci, byte, false)) << "ECI " << eci << " byte " << b;
        }
    }
}

TEST(CharacterSets, MultiByteSetsAndBrokenSequences) {
    struct Case {
        int eci;
        std::string bytes;
        std::string text;
    };
    // Entries with zero bytes state their length, since a plain literal would stop at the first
    // zero. The literal after \xE9 is split because a hex escape takes in all hex digits that
    // follow it, and b is one.
    const Case cases[] = {
        {26, "\xE2\x82\xAC\xF0\x9F\x98\x80", "\u20AC\U0001F600"},
        {26, "a\xE9" "b\xC3", "a\uFFFD" "b\uFFFD"},             // a lone byte and a cut-off sequence
        {26, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},              // an encoded surrogate
        {25, std::string("\x00\x41\xD8\x3D\xDE\x00", 6), "A\U0001F600"},
        {33, std::string("\x41\x00\xAC\x20", 4), "A\u20AC"},
        {34, std::string("\x00\x01\xF6\x00", 4), "\U0001F600"},
        {35, std::string("\x00\xF6\x01\x00", 4), "\U0001F600"},
        {7, "\xB6\xF0\xFD", "\u0416\u2116\u00A7"},
    };
    for (const Case& c : cases)
        for (bool builtin : {true, false})
            EXPECT_EQ(utf8(c.eci, c.bytes, builtin), c.text) << "ECI " << c.eci << (builtin ? " built-in" : "");
}

TEST(CharacterSets, CodePagesByTableAndUnknownOnes) {
    struct Case {
        int eci;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {4, "\xA3\xF3", "\u0141\u00F3"},
        {9, "\xE1\xE2", "\u03B1\u03B2"},
        {20, "\x93\xFA", "\u65E5"},
        {22, "\xC6\xA8", "\u0416\u0401"},
        {0, "\x82", "\u00E9"},
    };
    // the built-in converter knows them too, by the tables made from iconv
    for (const Case& c : cases)
        for (bool builtin : {true, false})
            EXPECT_EQ(utf8(c.eci, c.bytes, builtin), c.text) << "ECI " << c.eci << (builtin ? " built-in" : "");
    // an ECI that names no character set: the bytes as ISO 8859-1, reported
    std::string out;
    EXPECT_FALSE(appendUtf8(899, "\xE9", out));
    EXPECT_EQ(out, "\u00E9");
    EXPECT_EQ(charsetName(899), nullptr);
}

}  // namespace
