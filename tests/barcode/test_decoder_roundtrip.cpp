// SPDX-License-Identifier: Apache-2.0
// Round trips: libzint encodes, the decoder reads the module matrix back, in
// every layer count, all orientations, with and without damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/barcode/test_decoder_support.h"

namespace {

using decoder_test::decodeMatrix;
using vorlix_test::ModuleMatrix;

// Both ends are included. The counter is an int because a byte counter could not pass 255, and
// range(0, 255) would never end. That string starts with a zero byte, which std::string keeps
// because it stores its length.
std::string range(int from, int to) {
    std::string s;
    for (int v = from; v <= to; ++v) s += static_cast<char>(v);
    return s;
}

// One payload per encodation feature; each is cut to what a size holds.
std::vector<std::pair<std::string, std::string>> featurePayloads() {
    // The literal is split after \x7f so that the E of End is not taken as another hex digit. In
    // "binary short", 128 to 158 are 31 bytes, the longest run a five-bit binary shift length can
    // state; the 256 bytes of "binary long" need the longer form.
    return {
        {"upper", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"},
        {"lower", "the quick brown fox jumps over the lazy dog"},
        {"mixed", "Mx\x01\x02\x0d\x1b\x1f@\\^_`|~\x7f" "End"},
        {"punctuation", "a. b, c: d\r\n!\"#$%&'()*+,-./:;<=>?[]{} x. y, z: w"},
        {"digits", "0123456789 3.14159, 2.71828 1234567890"},
        {"shifts", "aBcDeF gH 1a2B3c. AbC dEf\r\nMIXED caps"},
        {"binary short", "A" + range(128, 158) + "b" + range(0, 20) + "z"},
        {"binary long", range(0, 255)},
    };
}

// Longest prefix (up to `cap` bytes) that zint puts into this size.
ModuleMatrix encodePrefix(const std::string& payload, int size, size_t cap, std::string& used) {
    size_t length = std::min(payload.size(), cap);
    // The length shrinks by a fifth while above 8 and by one from there: 40, 32, 25, 20, 16, 12,
    // 9, 7, 6. The steps are coarse, so the prefix returned fits, but a slightly longer one might
    // fit too.
    while (length > 0) {
        used = payload.substr(0, length);
        ModuleMatrix m = vorlix_test::encodeAztec(used, size);
        if (!m.empty()) return m;
        length = length > 8 ? length * 4 / 5 : length - 1;
    }
    // No prefix fitted, or the payload was empty. By then used holds the last try or its old
    // value, so callers have to check the matrix before they rely on it.
    return ModuleMatrix();
}

// zint 2.11.1 writes a wrapped data codeword count for compact 4-layer
// symbols above 64 data codewords; 40 bytes stay below that.
size_t capFor(int size) { return size == 4 ? 40 : 600; }

std::string randomBytes(std::mt19937& rng, size_t n) {
    // Unlike std::mt19937 itself, the distributions may give other numbers under another standard
    // library, so a printed seed repeats a failing case only with the same library.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 3);
    std::string s;
    while (s.size() < n) {
        // runs of text and of binary so that latches and shifts mix
        const int k = kind(rng);
        const size_t run = 1 + static_cast<size_t>(byte(rng) % 12);
        for (size_t i = 0; i < run && s.size() < n; ++i) {
            // One draw is taken whatever the kind. With b = 200, kind 0 gives 200 % 26 = 18, an
            // 'S', kind 2 gives 200 % 13 = 5, a '5', and kind 3 keeps the byte as it is.
            const int b = byte(rng);
            s += static_cast<char>(k == 0 ? 'A' + b % 26 : k == 1 ? 'a' + b % 26 : k == 2 ? "0123456789 .,"[b % 13] : b);
        }
    }
    return s;
}

ModuleMatrix orient(const ModuleMatrix& m, int q, bool mirror) {
    ModuleMatrix t = vorlix_test::rotateQuarter(m, q);
    return mirror ? vorlix_test::mirrorColumns(t) : t;
}

void expectRoundTrip(const ModuleMatrix& m, const std::string& payload, const std::string& what) {
    const auto d = decodeMatrix(m);
    // ASSERT_TRUE leaves only this helper, so after a failure the calling test still goes on to
    // its next payload or size.
    ASSERT_TRUE(d.dataRead) << what << " (" << payload.size() << " bytes)";
    EXPECT_EQ(d.bytes, payload) << what;
    EXPECT_EQ(d.corrected, 0) << what;
}

TEST(DecoderRoundTrip, EveryEncodationFeatureAtEverySize) {
    std::string all;
    for (const auto& p : featurePayloads()) all += p.second;
    for (int size = 1; size <= 36; ++size) {
        const std::string at = " at size " + std::to_string(size);
        // large symbols take every feature in one message
        if (capFor(size) >= all.size()) {
            // An empty matrix means that the joined payloads do not fit this size. Control then
            // falls to the loop below, which takes each feature alone and cuts it. Size 4, capped
            // at 40 bytes, goes there directly.
            const ModuleMatrix m = vorlix_test::encodeAztec(all, size);
            if (!m.empty()) {
                expectRoundTrip(m, all, "all features" + at);
                continue;
            }
        }
        for (const auto& p : featurePayloads()) {
            std::string used;
            const ModuleMatrix m = encodePrefix(p.second, size, capFor(size), used);
            ASSERT_FALSE(m.empty()) << p.first << at;
            expectRoundTrip(m, used, p.first + at);
        }
    }
}

TEST(DecoderRoundTrip, SeededRandomBytesInAllOrientations) {
    const unsigned seed = 20240601u;
    std::mt19937 rng(seed);
    for (int size = 1; size <= 36; ++size)
        for (bool mirror : {false, true}) {
            // Sizes 1 to 4 ask for 1 to 30 bytes and size 10 for 1 to 200; encodePrefix then cuts
            // what does not fit.
            const size_t want = 1 + rng() % (size <= 4 ? 30 : 20 * static_cast<unsigned>(size));
            std::string used;
            const ModuleMatrix m = encodePrefix(randomBytes(rng, want), size, capFor(size), used);
            ASSERT_FALSE(m.empty()) << "SEED=" << seed << " size " << size;
            for (int q = 0; q < 4; ++q) {
                const auto d = decodeMatrix(orient(m, q, mirror));
                ASSERT_TRUE(d.dataRead) << "SEED=" << seed << " size " << size << " q " << q
                                        << " mirror " << mirror;
                EXPECT_EQ(d.bytes, used) << "SEED=" << seed << " size " << size << " q " << q
                                         << " mirror " << mirror;
            }
        }
}

TEST(DecoderRoundTrip, NoSpuriousCharacterAfterThePadding) {
    // the padding ones of the last codeword once read as ',' here
    const ModuleMatrix m = vorlix_test::encodeAztec("ZIF335", 1);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(decodeMatrix(m).bytes, "ZIF335");

    // short payloads in small symbols: the last data codeword is often
    // padding ones with a stuffed bit
    const unsigned seed = 77u;
    std::mt19937 rng(seed);
    for (int i = 0; i < 150; ++i) {
        const std::string payload = randomBytes(rng, 1 + rng() % 12);
        const ModuleMatrix s = vorlix_test::encodeAztec(payload, 1 + static_cast<int>(rng() % 3));
        // The size is drawn without regard to the payload length, so a payload that does not fit
        // is expected here and is no failure.
        if (s.empty()) continue;
        const auto d = decodeMatrix(s);
        ASSERT_TRUE(d.dataRead) << "SEED=" << seed << " case " << i;
        EXPECT_EQ(d.bytes, payload) << "SEED=" << seed << " case " << i;
    }
}

TEST(DecoderRoundTrip, Gs1AndEci) {
    // Field 01 has a fixed length of 14 digits and needs no separator before field 10. Field 10
    // varies in length, so its end has to be marked before 21.
    const ModuleMatrix gs1 = vorlix_test::encodeAztecGs1("[01]09501101530003[10]AB-123[21]XYZ");
    ASSERT_FALSE(gs1.empty());
    // FNC1 at the start gives nothing; the one after a variable-length field
    // is the group separator
    EXPECT_EQ(decodeMatrix(gs1).bytes, "010950110153000310AB-123\x1d" "21XYZ");

    // The ECI numbers have one, two, three and six digits. Payloads are compared as raw bytes, so
    // the decoder must not convert them: the three Cyrillic letters come back as their six UTF-8
    // bytes.
    struct {
        std::string payload;
        int eci;
    } cases[] = {{"ABC", 3}, {"Gr\xfc\xdf" "e 12.5", 3}, {"\xd0\x9f\xd1\x80\xd0\xb8", 26},
                 {"ECI 899", 899}, {"big ECI", 123456}};
    for (const auto& c : cases) {
        std::string error;
        const ModuleMatrix m = vorlix_test::encodeAztecEci(c.payload, c.eci, 0, &error);
        ASSERT_FALSE(m.empty()) << error;
        const auto d = decodeMatrix(m);
        ASSERT_TRUE(d.dataRead) << "ECI " << c.eci;
        EXPECT_EQ(d.bytes, c.payload) << "ECI " << c.eci;
    }
}

// Modules outside the bullseye and mode message: data layers and reference
// lines. One flipped module changes at most one codeword.
std::vector<std::pair<int, int>> dataModules(const ModuleMatrix& m, bool compact) {
    const int c = m.width / 2;
    // The core, mode message included, reaches 5 or 7 modules from the centre along either axis.
    // For a compact symbol 15 modules wide this leaves 15 * 15 - 11 * 11 = 104 cells.
    const int core = compact ? 5 : 7;
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (std::max(std::abs(x - c), std::abs(y - c)) > core) cells.emplace_back(x, y);
    return cells;
}

ModuleMatrix damaged(const ModuleMatrix& m, bool compact, size_t count, std::mt19937& rng) {
    std::vector<std::pair<int, int>> cells = dataModules(m, compact);
    // Taking the first cells of a shuffled list gives distinct modules, so no flip undoes another.
    // A count above the number of cells flips them all.
    std::shuffle(cells.begin(), cells.end(), rng);
    ModuleMatrix d = m;
    for (size_t i = 0; i < std::min(count, cells.size()); ++i)
        d.set(cells[i].first, cells[i].second, !d.at(cells[i].first, cells[i].second));
    return d;
}

TEST(DecoderRoundTrip, DamageWithinAndFarBeyondTheCorrectionCapacity) {
    const unsigned seed = 4242u;
    std::mt19937 rng(seed);
    for (int size : {1, 2, 3, 4, 5, 6, 8, 9, 12, 16, 23, 30, 36})
        for (int i = 0; i < 3; ++i) {
            std::string used;
            const ModuleMatrix m = encodePrefix(randomBytes(rng, 1 + rng() % (size <= 4 ? 20 : 8 * static_cast<unsigned>(size))),
                                                size, capFor(size), used);
            ASSERT_FALSE(m.empty());
            const auto clean = decodeMatrix(m);
            ASSERT_TRUE(clean.dataRead) << "SEED=" << seed << " size " << size;
            const bool compact = size <= 4;
            const int K = clean.record.K();
            const int q = static_cast<int>(rng() % 4);
            const bool mirror = rng() % 2 == 1;

            // As one module touches at most one codeword, K / 2 flips make at most K / 2 wrong
            // codewords. For K = 7 that is 3 flips here, against 3 * 7 + 20 = 41 below.
            const auto within = decodeMatrix(orient(damaged(m, compact, static_cast<size_t>(K / 2), rng), q, mirror));
            ASSERT_TRUE(within.dataRead) << "SEED=" << seed << " size " << size << " K " << K;
            EXPECT_EQ(within.bytes, used) << "SEED=" << seed << " size " << size;
            // The number can be lower than the flips, since several may share a codeword or hit a
            // reference line.
            EXPECT_LE(within.corrected, K / 2);

            const size_t beyond = static_cast<size_t>(3 * K + 20);
            // This damage starts again from the intact m, so it does not add to the flips above.
            const auto wrecked = decodeMatrix(orient(damaged(m, compact, beyond, rng), q, mirror));
            EXPECT_FALSE(wrecked.dataRead && wrecked.bytes != used)
                << "SEED=" << seed << " size " << size << ": different bytes came back";
            EXPECT_FALSE(wrecked.dataRead) << "SEED=" << seed << " size " << size << " K " << K;
        }
}

}  // namespace
