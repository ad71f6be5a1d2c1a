// SPDX-License-Identifier: Apache-2.0
// The UTF-8 decoding behind the Java strings the binding returns.
#include "jni/support/Utf16FromUtf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

using djinni::utf16FromUtf8;

namespace {

std::string utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::u16string utf16Of(char32_t cp) {
    if (cp < 0x10000) return std::u16string(1, static_cast<char16_t>(cp));
    const char32_t v = cp - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

}  // namespace

TEST(Utf16FromUtf8, ValidTextUnchanged) {
    EXPECT_EQ(utf16FromUtf8(""), u"");
    EXPECT_EQ(utf16FromUtf8("Hello, vorlix"), u"Hello, vorlix");
    EXPECT_EQ(utf16FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(utf16FromUtf8("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85"), u"Zażółć gęślą");
    EXPECT_EQ(utf16FromUtf8("\xE6\xBC\xA2\xE5\xAD\x97"), u"漢字");
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");  // surrogate pair D83D DE00
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x98\x80"), std::u16string({0xD83D, 0xDE00}));
    // The edges of each sequence length.
    EXPECT_EQ(utf16FromUtf8("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"),
              u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF");
    EXPECT_EQ(utf16FromUtf8("\xED\x9F\xBF\xEE\x80\x80"), u"\uD7FF\uE000");  // around the surrogates
}

// Each byte that does not begin a valid sequence is one U+FFFD, and decoding
// goes on at the next byte: a bad sequence of n bytes gives n replacements.
TEST(Utf16FromUtf8, InvalidBytesEachBecomeOneReplacement) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string expected;
    };
    const std::u16string R(1, u'\uFFFD');
    const Case table[] = {
        {"lone E9", "caf\xE9", u"caf" + R},
        {"lone continuation", "\x80", R},
        {"two continuations", "A\x80\xBFZ", u"A" + R + R + u"Z"},
        {"truncated 2-byte at end", "A\xC3", u"A" + R},
        {"truncated 2-byte before ASCII", "A\xC3Z", u"A" + R + u"Z"},
        {"truncated 3-byte", "A\xE2\x82Z", u"A" + R + R + u"Z"},
        {"truncated 4-byte", "A\xF0\x9F\x98Z", u"A" + R + R + R + u"Z"},
        {"truncated 4-byte at end", "\xF0\x9F\x98", R + R + R},
        {"lead then valid lead", "\xC3\xC3\xA9", R + u"é"},
        {"overlong 2-byte C0", "A\xC0\xAFZ", u"A" + R + R + u"Z"},
        {"overlong 2-byte C1", "\xC1\xBF", R + R},
        {"overlong 3-byte", "A\xE0\x80\xAFZ", u"A" + R + R + R + u"Z"},
        {"overlong 3-byte U+07FF", "\xE0\x9F\xBF", R + R + R},
        {"overlong 4-byte", "A\xF0\x80\x80\xAFZ", u"A" + R + R + R + R + u"Z"},
        {"overlong 4-byte U+FFFF", "\xF0\x8F\xBF\xBF", R + R + R + R},
        {"high surrogate", "A\xED\xA0\x80Z", u"A" + R + R + R + u"Z"},
        {"low surrogate", "\xED\xBF\xBF", R + R + R},
        {"surrogate pair in UTF-8 (CESU)", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD')},
        {"above U+10FFFF", "A\xF4\x90\x80\x80Z", u"A" + R + R + R + R + u"Z"},
        {"lead F5", "A\xF5\x80\x80\x80Z", u"A" + R + R + R + R + u"Z"},
        {"lead FF", "\xFF", R},
        {"five-byte form", "\xF8\x88\x80\x80\x80", std::u16string(5, u'\uFFFD')},
        {"continuation missing in the middle", "\xE2\x28\xA1", R + u"(" + R},
    };
    for (const Case& c : table) {
        EXPECT_EQ(utf16FromUtf8(c.bytes), c.expected) << c.what;
    }
}

// Every scalar value encodes and decodes back to itself.
TEST(Utf16FromUtf8, EveryScalarValueRoundTrips) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::u16string got = utf16FromUtf8(utf8Of(cp));
        if (got != utf16Of(cp)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(cp);
            return;
        }
    }
}

// Random strings of mixed valid characters and stray bytes: the valid ones
// arrive intact and each stray byte is one U+FFFD.
TEST(Utf16FromUtf8, RandomMixOfValidAndStrayBytes) {
    const uint32_t seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<uint32_t> cpDist(0, 0x10FFFF);
    std::uniform_int_distribution<int> strayDist(0, 1);
    // Bytes that can never begin a sequence, alone or followed by anything
    // that also is no continuation of theirs.
    const unsigned char strays[] = {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        std::u16string expected;
        for (int k = 0; k < 40; ++k) {
            if (strayDist(rng) == 0) {
                bytes += static_cast<char>(strays[rng() % sizeof strays]);
                expected += u'\uFFFD';
            } else {
                char32_t cp = cpDist(rng);
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = 'x';
                bytes += utf8Of(cp);
                expected += utf16Of(cp);
            }
        }
        ASSERT_EQ(utf16FromUtf8(bytes), expected) << "SEED=" << seed << " round " << round;
    }
}
