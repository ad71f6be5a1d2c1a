// SPDX-License-Identifier: Apache-2.0
// Symbols with the fewest check codewords the encoder allows, at every layer
// count: payloads that fill the symbol, clean and periodic, drawn rotated,
// blurred and noisy. Every frame is read right or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/roundtrip/SecondPassFrames.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

struct Family {
    const char* name;
    std::string (*make)(size_t n, uint32_t seed);
};

std::string periodic(const std::string& unit, size_t n) {
    std::string s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
}

const Family kFamilies[] = {
    {"random text",
     [](size_t n, uint32_t seed) {
         std::mt19937 rng(seed);
         std::string s;
         for (size_t i = 0; i < n; ++i) s += static_cast<char>(' ' + rng() % 95);
         return s;
     }},
    {"AB repeated", [](size_t n, uint32_t) { return periodic("AB", n); }},
    {"1 repeated, CR LF", [](size_t n, uint32_t) { return n > 2 ? periodic("1", n - 2) + "\r\n" : periodic("1", n); }},
    {"55 AA repeated", [](size_t n, uint32_t) { return periodic("\x55\xaa", n); }},
};

// The longest payload of `family` zint puts into this size: the most data
// codewords, so the fewest check codewords.
std::string fill(const Family& family, int sizeOption, uint32_t seed, vorlix_test::ModuleMatrix& m) {
    size_t lo = 0, hi = 8192;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (vorlix_test::encodeAztec(family.make(mid, seed), sizeOption).empty()) hi = mid - 1;
        else lo = mid;
    }
    const std::string payload = family.make(lo, seed);
    m = vorlix_test::encodeAztec(payload, sizeOption);
    return payload;
}

struct Condition {
    const char* name;
    double angle, blur, noise;
};

TEST(FewestCheckCodewords, EveryFrameReadsRightOrNotAtAll) {
    const Condition conditions[] = {
        {"clean", 0, 0, 0},
        {"rotated, blurred, noisy", 23, 0.9, 8},
        {"rotated, noisy", 67, 0.3, 14},
    };
    int right = 0, frames = 0;
    for (int option = 1; option <= 36; ++option) {
        const int side = roundtrip::symbolSide(option);
        for (size_t f = 0; f < std::size(kFamilies); ++f) {
            const uint32_t seed = static_cast<uint32_t>(option * 10 + f);
            vorlix_test::ModuleMatrix m;
            const std::string payload = fill(kFamilies[f], option, seed, m);
            ASSERT_FALSE(m.empty()) << kFamilies[f].name << " option " << option;
            const std::vector<unsigned char> bytes(payload.begin(), payload.end());
            // one condition per family and size, all three over the families
            const Condition& c = conditions[(static_cast<size_t>(option) + f) % std::size(conditions)];
            vorlix_test::RenderOptions o;
            o.moduleSize = 4;
            o.width = o.height = std::max(480, static_cast<int>(std::ceil(side * o.moduleSize * 1.5)) + 16);
            o.angleDeg = c.angle;
            o.blurSigma = c.blur;
            o.noiseSigma = c.noise;
            o.seed = seed;
            const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
            const std::vector<unsigned char> gray(pixels.begin(), pixels.end());
            // the extra pass runs only after the first one read nothing, so
            // one reading shows both
            SCOPED_TRACE(std::string(kFamilies[f].name) + ", " + c.name + ", option " + std::to_string(option) +
                         ", " + std::to_string(payload.size()) + " bytes");
            const roundtrip::Reading r = roundtrip::readPixels(gray, o.width, o.height, true);
            if (r.result == 2) {
                EXPECT_EQ(r.bytes, bytes) << r.status;
                right += r.bytes == bytes;
            }
            ++frames;
        }
    }
    std::printf("%d of %d frames read right, the others not read\n", right, frames);
}

}  // namespace
