// SPDX-License-Identifier: Apache-2.0
// Random codewords over all five fields, made by an independent encoder, with
// random error patterns. Reproduce a failure with VORLIX_SEED=<seed>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"
#include "tests/reedsolomon/TestSeed.h"

using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::ReedSolomonDecoder;
using Aztec::ReedSolomon::ReedSolomonException;
using Block = std::vector<int>;

namespace {

using vorlix_test::baseSeed;

struct FieldCase {
    const char* name;
    GenericGF* field;
    int primitive;
    int size;
    int trials;
    int maxChecks;
};

// Adds errors of random nonzero value at `count` distinct random positions.
void addErrors(Block& block, int count, int size, std::mt19937& rng) {
    std::vector<int> positions(block.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), rng);
    std::uniform_int_distribution<int> delta(1, size - 1);
    for (int i = 0; i < count; ++i) block[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])] ^= delta(rng);
}

int differences(const Block& a, const Block& b) {
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
}

TEST(ReedSolomonProperty, RandomBlocksOverAllFields) {
    const unsigned seed = baseSeed();
    SCOPED_TRACE("SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const FieldCase fields[] = {
        {"AztecParam", &GenericGF::AztecParam, 0x13, 16, 300, 15},
        {"AztecData6", &GenericGF::AztecData6, 0x43, 64, 150, 63},
        {"AztecData8", &GenericGF::AztecData8, 0x12D, 256, 40, 128},
        {"AztecData10", &GenericGF::AztecData10, 0x409, 1024, 12, 128},
        {"AztecData12", &GenericGF::AztecData12, 0x1069, 4096, 5, 128},
    };
    for (const FieldCase& f : fields) {
        const vorlix_test::SlowField slow{f.primitive, f.size};
        ReedSolomonDecoder decoder(f.field);
        std::uniform_int_distribution<int> word(0, f.size - 1);
        for (int trial = 0; trial < f.trials; ++trial) {
            const int n = std::uniform_int_distribution<int>(1, f.size - 1)(rng);
            const int k = std::uniform_int_distribution<int>(1, std::min(n, f.maxChecks))(rng);
            const int t = k / 2;
            SCOPED_TRACE(std::string(f.name) + " trial=" + std::to_string(trial) + " n=" + std::to_string(n) +
                         " k=" + std::to_string(k));
            Block data(static_cast<std::size_t>(n - k));
            for (int& d : data) d = word(rng);
            const Block codeword = slow.encode(data, k);
            ASSERT_TRUE(slow.isCodeword(codeword, k));

            Block block(codeword);
            ASSERT_EQ(decoder.decode(block, k), 0);
            ASSERT_EQ(block, codeword);

            for (int e : {t, std::uniform_int_distribution<int>(0, t)(rng)}) {
                block = codeword;
                addErrors(block, e, f.size, rng);
                ASSERT_EQ(decoder.decode(block, k), e) << "errors=" << e;
                ASSERT_EQ(block, codeword) << "errors=" << e;
            }

            if (t + 1 > n) continue;
            const int e = std::uniform_int_distribution<int>(t + 1, std::min(n, k + 2))(rng);
            block = codeword;
            addErrors(block, e, f.size, rng);
            const Block received(block);
            try {
                const int corrected = decoder.decode(block, k);
                // Only a codeword within k / 2 of the received block is
                // accepted, for odd k as well.
                EXPECT_TRUE(slow.isCodeword(block, k)) << "errors=" << e;
                EXPECT_EQ(corrected, differences(block, received)) << "errors=" << e;
                EXPECT_LE(corrected, t) << "errors=" << e;
            } catch (const ReedSolomonException&) {
                EXPECT_EQ(block, received) << "errors=" << e;
            }
        }
    }
}

// One error beyond the capacity: for odd k no codeword lies within k / 2 of
// such a word, so every decode must fail; for even k a decode may only land
// on a codeword at distance k / 2 (never nearer), and never on the received
// word itself. Small k are where the old stopping rule accepted (k + 1) / 2
// corrections, so they get most of the trials.
TEST(ReedSolomonProperty, OneErrorBeyondCapacityIsNeverTakenForACodeword) {
    const unsigned seed = baseSeed();
    SCOPED_TRACE("SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const FieldCase fields[] = {
        {"AztecParam", &GenericGF::AztecParam, 0x13, 16, 400, 12},
        {"AztecData6", &GenericGF::AztecData6, 0x43, 64, 200, 12},
        {"AztecData8", &GenericGF::AztecData8, 0x12D, 256, 60, 12},
        {"AztecData10", &GenericGF::AztecData10, 0x409, 1024, 20, 12},
        {"AztecData12", &GenericGF::AztecData12, 0x1069, 4096, 6, 12},
    };
    for (const FieldCase& f : fields) {
        const vorlix_test::SlowField slow{f.primitive, f.size};
        ReedSolomonDecoder decoder(f.field);
        std::uniform_int_distribution<int> word(0, f.size - 1);
        const int maxN = std::min(f.size - 1, 600);
        for (int k = 1; k <= f.maxChecks; ++k) {
            const int t = k / 2;
            int failures = 0;
            for (int trial = 0; trial < f.trials; ++trial) {
                const int n = std::uniform_int_distribution<int>(std::max(k + 1, t + 1), maxN)(rng);
                SCOPED_TRACE(std::string(f.name) + " k=" + std::to_string(k) + " trial=" + std::to_string(trial) +
                             " n=" + std::to_string(n));
                Block data(static_cast<std::size_t>(n - k));
                for (int& d : data) d = word(rng);
                const Block codeword = slow.encode(data, k);

                // every pattern within the capacity is still corrected
                Block block(codeword);
                const int within = t > 0 ? std::uniform_int_distribution<int>(1, t)(rng) : 0;
                addErrors(block, within, f.size, rng);
                ASSERT_EQ(decoder.decode(block, k), within);
                ASSERT_EQ(block, codeword);

                block = codeword;
                addErrors(block, t + 1, f.size, rng);
                const Block received(block);
                try {
                    const int corrected = decoder.decode(block, k);
                    EXPECT_EQ(k % 2, 0) << "odd k accepted " << corrected << " corrections";
                    EXPECT_TRUE(slow.isCodeword(block, k));
                    EXPECT_NE(block, codeword);
                    EXPECT_EQ(corrected, t);
                    EXPECT_EQ(differences(block, received), t);
                } catch (const ReedSolomonException&) {
                    ++failures;
                    EXPECT_EQ(block, received);
                }
            }
            if (k % 2 == 1) {
                EXPECT_EQ(failures, f.trials) << f.name << " k=" << k;
            }
        }
    }
}

// A caller's limit on the corrections: within it the decode is the plain
// one, beyond it every block fails and is left as it was, whether or not
// the plain decode would have corrected it.
TEST(ReedSolomonProperty, ALimitOnTheCorrectionsRefusesOnlyWhatLiesBeyondIt) {
    const unsigned seed = baseSeed();
    SCOPED_TRACE("SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const FieldCase fields[] = {
        {"AztecParam", &GenericGF::AztecParam, 0x13, 16, 200, 12},
        {"AztecData6", &GenericGF::AztecData6, 0x43, 64, 100, 40},
        {"AztecData8", &GenericGF::AztecData8, 0x12D, 256, 40, 100},
        {"AztecData10", &GenericGF::AztecData10, 0x409, 1024, 20, 200},
        {"AztecData12", &GenericGF::AztecData12, 0x1069, 4096, 10, 400},
    };
    for (const FieldCase& f : fields) {
        const vorlix_test::SlowField slow{f.primitive, f.size};
        ReedSolomonDecoder decoder(f.field);
        std::uniform_int_distribution<int> word(0, f.size - 1);
        for (int trial = 0; trial < f.trials; ++trial) {
            const int k = std::uniform_int_distribution<int>(2, f.maxChecks)(rng);
            const int n = std::uniform_int_distribution<int>(k + 1, std::min(f.size - 1, k + 200))(rng);
            const int limit = std::uniform_int_distribution<int>(0, k / 2)(rng);
            // up to a few errors beyond the capacity, where most decodes fail
            const int errors = std::uniform_int_distribution<int>(0, k / 2 + 2)(rng);
            SCOPED_TRACE(std::string(f.name) + " k=" + std::to_string(k) + " n=" + std::to_string(n) +
                         " limit=" + std::to_string(limit) + " errors=" + std::to_string(errors));
            Block data(static_cast<std::size_t>(n - k));
            for (int& d : data) d = word(rng);
            Block received = slow.encode(data, k);
            addErrors(received, std::min(errors, n), f.size, rng);

            Block plain(received), limited(received);
            int plainCount = -1, limitedCount = -1;
            try {
                plainCount = decoder.decode(plain, k);
            } catch (const ReedSolomonException&) {
            }
            try {
                limitedCount = decoder.decode(limited, k, limit);
            } catch (const ReedSolomonException&) {
            }
            if (plainCount >= 0 && plainCount <= limit) {
                EXPECT_EQ(limitedCount, plainCount);
                EXPECT_EQ(limited, plain);
            } else {
                EXPECT_EQ(limitedCount, -1) << "plain decode gave " << plainCount;
                EXPECT_EQ(limited, received);
            }
        }
    }
}

TEST(ReedSolomonProperty, TooManyErrorsNamesTheReason) {
    // Over GF(16) with three check words, two errors: the Euclidean loop
    // fails or returns a degree-2 locator, which is refused before any root
    // search could report something else; the block stays as it was.
    const vorlix_test::SlowField slow{0x13, 16};
    ReedSolomonDecoder decoder(&GenericGF::AztecParam);
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const Block codeword = slow.encode({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3);
        Block block(codeword);
        addErrors(block, 2, 16, rng);
        const Block received(block);
        std::string reason = "<nothing thrown>";
        try {
            decoder.decode(block, 3);
        } catch (const ReedSolomonException& e) {
            reason = e.what();
        }
        EXPECT_TRUE(reason == "Too many errors for the check codewords" || reason == "sigmaTilde(0) was zero")
            << "trial " << trial << ": " << reason;
        EXPECT_EQ(block, received) << "trial " << trial;
    }
}

}  // namespace
