// SPDX-License-Identifier: Apache-2.0
// The decode of repeated readings (syndromes through a memory of earlier
// blocks, a root search over the block's positions alone) against the plain
// decode: the same corrections and the same outcome on every block, however
// the memory was filled. Reproduce a failure with VORLIX_SEED=<seed>.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "reedsolomon/Syndromes.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"
#include "tests/reedsolomon/TestSeed.h"

using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::ReedSolomonDecoder;
using Aztec::ReedSolomon::ReedSolomonException;
using Aztec::ReedSolomon::SyndromeMemo;
using Block = std::vector<int>;

namespace {

using vorlix_test::baseSeed;

struct Outcome {
    bool failed;
    int corrected;
    Block block;
};

Outcome decodeWith(ReedSolomonDecoder& decoder, Block block, int k, int maxErrors, SyndromeMemo* memo) {
    try {
        const int corrected = memo ? decoder.decode(block, k, maxErrors, memo) : decoder.decode(block, k, maxErrors);
        return {false, corrected, block};
    } catch (const ReedSolomonException&) {
        return {true, -1, block};
    }
}

// Changes `count` random words to random other values.
void disturb(Block& block, int count, int size, std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> at(0, block.size() - 1);
    std::uniform_int_distribution<int> delta(1, size - 1);
    for (int i = 0; i < count; ++i) block[at(rng)] ^= delta(rng);
}

struct FieldCase {
    const char* name;
    GenericGF* field;
    int primitive;
    int size;
    int maxN;
    int maxChecks;
};

TEST(ReedSolomonRepeatedReads, SameOutcomeAsThePlainDecodeOnRelatedBlocks) {
    const unsigned seed = baseSeed();
    SCOPED_TRACE("SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const FieldCase fields[] = {
        {"AztecParam", &GenericGF::AztecParam, 0x13, 16, 15, 10},
        {"AztecData6", &GenericGF::AztecData6, 0x43, 64, 63, 40},
        {"AztecData8", &GenericGF::AztecData8, 0x12D, 256, 255, 120},
        {"AztecData10", &GenericGF::AztecData10, 0x409, 1024, 700, 300},
        {"AztecData12", &GenericGF::AztecData12, 0x1069, 4096, 1200, 400},
    };
    for (const FieldCase& f : fields) {
        const vorlix_test::SlowField slow{f.primitive, f.size};
        ReedSolomonDecoder decoder(f.field);
        std::uniform_int_distribution<int> word(0, f.size - 1);
        for (int trial = 0; trial < 12; ++trial) {
            const int n = std::uniform_int_distribution<int>(2, f.maxN)(rng);
            const int k = std::uniform_int_distribution<int>(1, std::min(n - 1, f.maxChecks))(rng);
            const int t = k / 2;
            Block data(static_cast<std::size_t>(n - k));
            for (int& d : data) d = word(rng);
            const Block codeword = slow.encode(data, k);
            // one memory for a run of readings of one symbol, as in a frame
            SyndromeMemo memo;
            Block reading = codeword;
            for (int step = 0; step < 10; ++step) {
                // errors that come and go from one reading to the next, from
                // none to beyond the capacity
                reading = step % 4 == 0 ? codeword : reading;
                disturb(reading, std::uniform_int_distribution<int>(0, std::max(1, t / 2 + 1))(rng), f.size, rng);
                for (int maxErrors : {INT_MAX, t, std::max(0, t - 1)}) {
                    SCOPED_TRACE(std::string(f.name) + " n=" + std::to_string(n) + " k=" + std::to_string(k) +
                                 " step=" + std::to_string(step) + " max=" + std::to_string(maxErrors));
                    const Outcome plain = decodeWith(decoder, reading, k, maxErrors, nullptr);
                    const Outcome repeated = decodeWith(decoder, reading, k, maxErrors, &memo);
                    ASSERT_EQ(repeated.failed, plain.failed);
                    ASSERT_EQ(repeated.corrected, plain.corrected);
                    ASSERT_EQ(repeated.block, plain.block);
                }
            }
        }
    }
}

// The largest block of a symbol whose data is garbage, read several times
// with a few words differing: every reading fails, as the plain decode says,
// and a reading that brings the block back to the codeword corrects.
TEST(ReedSolomonRepeatedReads, GarbageOfTheLargestSymbolAndItsRecovery) {
    std::mt19937 rng(5);
    const int n = 1664, k = 1656;
    const vorlix_test::SlowField slow{0x1069, 4096};
    Block data(static_cast<std::size_t>(n - k));
    for (int& d : data) d = static_cast<int>(rng() % 4096);
    const Block codeword = slow.encode(data, k);
    ReedSolomonDecoder decoder(&GenericGF::AztecData12);
    SyndromeMemo memo;
    Block garbage(static_cast<std::size_t>(n));
    for (int& w : garbage) w = static_cast<int>(rng() % 4096);
    for (int reading = 0; reading < 3; ++reading) {
        disturb(garbage, 20, 4096, rng);
        EXPECT_TRUE(decodeWith(decoder, garbage, k, k / 2 - 1, nullptr).failed);
        EXPECT_TRUE(decodeWith(decoder, garbage, k, k / 2 - 1, &memo).failed);
    }
    Block damaged = codeword;
    disturb(damaged, 300, 4096, rng);
    const Outcome repaired = decodeWith(decoder, damaged, k, k / 2 - 1, &memo);
    ASSERT_FALSE(repaired.failed);
    EXPECT_EQ(repaired.block, codeword);
    EXPECT_EQ(repaired.corrected, decodeWith(decoder, damaged, k, k / 2 - 1, nullptr).corrected);
}

}  // namespace
