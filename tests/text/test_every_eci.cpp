// SPDX-License-Identifier: Apache-2.0
// Every ECI that names a character set reads to the same text as glibc's
// iconv gives it, with one U+FFFD per byte it refuses; the UTFs, which the
// library reads by its own rules everywhere, agree with iconv on valid text. Built twice: into the
// host's text tests, and against the converter compiled as for Android
// (-D__ANDROID__: no iconv, the built-in converter alone).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "core/text/CharacterSets.h"

namespace {

using namespace AztecCore::Text;

// The Linux reading: iconv, and past a refused byte one U+FFFD and on from
// the next byte.
std::string iconvText(int eci, const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", charsetName(eci));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot open " << charsetName(eci);
        return {};
    }
    std::string out;
    std::vector<char> buffer(4 * bytes.size() + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buffer.data();
        size_t oLeft = buffer.size();
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer.data(), static_cast<size_t>(o - buffer.data()));
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

std::string libraryText(int eci, const std::string& bytes) {
    std::string out;
    EXPECT_TRUE(appendUtf8(eci, bytes, out)) << "ECI " << eci << " has no converter";
    return out;
}

bool utf(int eci) { return eci == 25 || eci == 26 || (eci >= 33 && eci <= 35); }

// Every ECI of the assignments but the UTFs.
std::vector<int> everyEci() {
    std::vector<int> out;
    for (int eci = -1; eci < 1000; ++eci)
        if (!utf(eci) && charsetName(eci) != nullptr) out.push_back(eci);
    return out;
}

bool multiByte(int eci) { return eci == 20 || (eci >= 28 && eci <= 32); }

// The first place where two texts part, for a message that fits a screen.
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = i < 12 ? 0 : i - 12;
    return "at byte " + std::to_string(i) + ": [" + a.substr(from, 32) + "] vs [" + b.substr(from, 32) + "]";
}

void expectSame(int eci, const std::string& bytes, const std::string& what) {
    const std::string expected = iconvText(eci, bytes), got = libraryText(eci, bytes);
    EXPECT_TRUE(expected == got) << "ECI " << eci << " (" << charsetName(eci) << "), " << what << ": "
                                 << firstDifference(expected, got);
}

TEST(EveryEci, EveryByteAlone) {
    for (int eci : everyEci()) {
        for (int b = 0; b < 256; ++b)
            expectSame(eci, std::string(1, static_cast<char>(b)), "byte " + std::to_string(b));
    }
}

// Each lead byte with each trail, one pair a line (a line feed is no trail
// byte of any of these sets), so that every pair is read on its own.
TEST(EveryEci, EveryPairOfTheMultiByteSets) {
    for (int eci : everyEci()) {
        if (!multiByte(eci)) continue;
        std::string bytes;
        for (int lead = 0x80; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail) {
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
                bytes += '\n';
            }
        expectSame(eci, bytes, "every pair");
    }
}

TEST(EveryEci, EveryFourByteSequenceOfGb18030) {
    std::string bytes;
    bytes.reserve(5u * 126 * 10 * 126 * 10);
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    const char q[5] = {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                                       static_cast<char>(b4), '\n'};
                    bytes.append(q, 5);
                }
    expectSame(32, bytes, "every four-byte sequence");
}

// Random runs of bytes, where refused and cut-off sequences meet valid ones:
// both must start again at the same byte.
TEST(EveryEci, RandomBytesResynchroniseAlike) {
    for (int eci : everyEci()) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(eci + 1));
            std::string bytes(rng() % 24, '\0');
            for (char& c : bytes) {
                // mostly bytes of the upper half, where the sets differ
                const unsigned r = rng();
                c = static_cast<char>(r % 4 == 0 ? 0x20 + (r >> 8) % 0x60 : (r >> 8) % 256);
                if (eci == 32 && r % 7 == 1) c = static_cast<char>(0x30 + (r >> 16) % 10);
            }
            expectSame(eci, bytes, "SEED=" + std::to_string(seed));
        }
    }
}

// Valid text in each UTF, every plane's characters among it.
TEST(EveryEci, ValidTextOfTheUtfs) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 rng(seed);
        std::vector<unsigned long> cps(1 + rng() % 40);
        for (unsigned long& cp : cps) {
            do cp = rng() % 3 == 0 ? 0x10000 + rng() % 0x100000 : rng() % 0x10000;
            while (cp >= 0xD800 && cp <= 0xDFFF);
        }
        struct Form {
            int eci;
            int unit;  // bytes a unit
            bool bigEndian;
        };
        const Form utfs[] = {{25, 2, true}, {33, 2, false}, {34, 4, true}, {35, 4, false}, {26, 0, true}};
        for (const Form f : utfs) {
            std::string bytes;
            const auto put = [&](unsigned long v, int n) {
                for (int k = 0; k < n; ++k)
                    bytes += static_cast<char>(v >> (8 * (f.bigEndian ? n - 1 - k : k)) & 0xFF);
            };
            for (unsigned long cp : cps) {
                if (f.unit == 4) put(cp, 4);
                else if (f.unit == 2 && cp < 0x10000) put(cp, 2);
                else if (f.unit == 2)
                    put(0xD800 + ((cp - 0x10000) >> 10), 2), put(0xDC00 + ((cp - 0x10000) & 0x3FF), 2);
                else appendCodePoint(cp, bytes);
            }
            expectSame(f.eci, bytes, "SEED=" + std::to_string(seed));
        }
    }
}

}  // namespace
