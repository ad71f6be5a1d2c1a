// SPDX-License-Identifier: Apache-2.0
// The three-threshold masks of the binarization, in the form the build
// compiled and, where there is one, the SIMD form beside the portable one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/locate/ByteThresholds.h"

namespace {

using namespace AztecCore::Barcode;

using ThresholdFunction = AtLeast (*)(const unsigned char*, int, unsigned, unsigned, unsigned);

struct Form {
    const char* name;
    ThresholdFunction f;
};

std::vector<Form> forms() {
    std::vector<Form> out = {{"atLeast", atLeast}, {"portable", atLeastPortable}};
#ifdef VORLIX_SSE2
    out.push_back({"SSE2", atLeastSse2});
#endif
    return out;
}

std::uint64_t mask(const unsigned char* in, int n, unsigned t) {
    std::uint64_t m = 0;
    for (int i = 0; i < n; ++i)
        if (in[i] >= t) m |= std::uint64_t{1} << i;
    return m;
}

// Bytes on both sides of 128 (where a signed comparison would part from an
// unsigned one), every length up to 64, thresholds 0, 255, past 255 and random.
TEST(ByteThresholds, EveryFormGivesTheMasks) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        unsigned char bytes[64];
        for (unsigned char& c : bytes) c = static_cast<unsigned char>(rng() % 3 == 0 ? 126 + rng() % 5 : rng());
        const int n = static_cast<int>(seed % 65);
        const unsigned edges[] = {0, 1, 127, 128, 129, 255, 256, 300};
        const unsigned low = seed % 5 == 0 ? edges[rng() % 8] : rng() % 300;
        const unsigned middle = seed % 3 == 0 ? edges[rng() % 8] : rng() % 300;
        const unsigned high = edges[rng() % 8];
        for (const Form& f : forms()) {
            const AtLeast got = f.f(bytes, n, low, middle, high);
            ASSERT_EQ(got.low, mask(bytes, n, low)) << f.name << " SEED=" << seed;
            ASSERT_EQ(got.middle, mask(bytes, n, middle)) << f.name << " SEED=" << seed;
            ASSERT_EQ(got.high, mask(bytes, n, high)) << f.name << " SEED=" << seed;
        }
    }
}

}  // namespace
