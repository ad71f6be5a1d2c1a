// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"

using Aztec::ReedSolomon::ArithmeticException;
using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::IllegalArgumentException;
using Aztec::ReedSolomon::IllegalSymbolException;
using Aztec::ReedSolomon::ReedSolomonDecoder;
using Aztec::ReedSolomon::ReedSolomonException;
using Block = std::vector<int>;

namespace {

const vorlix_test::SlowField kSlowParam{0x13, 16};

// Compact mode message: one layer, ten data codewords (k = 5).
const Block kCompactMode{0, 9, 12, 2, 3, 1, 9};
// Full-range mode message: five layers, seventy data codewords (k = 6).
const Block kFullMode{2, 0, 4, 5, 11, 12, 10, 5, 0, 4};

int decodeParam(Block& block, int k) {
    ReedSolomonDecoder decoder(&GenericGF::AztecParam);
    return decoder.decode(block, k);
}

// Text of the ReedSolomonException raised by decoding a copy of `block`, and
// whether the block was left as it was.
std::string failure(const Block& block, int k, bool* unchanged = nullptr) {
    Block copy(block);
    std::string text = "<nothing thrown>";
    try {
        decodeParam(copy, k);
    } catch (const ReedSolomonException& e) {
        text = e.what();
    }
    if (unchanged) *unchanged = copy == block;
    return text;
}

TEST(ReedSolomonDecoder, CompactModeMessage) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changes;  // index, new value
        int corrected;
    };
    const Case cases[] = {
        {"no error", {}, 0},
        {"one error", {{3, 4}}, 1},
        {"last check word", {{6, 8}}, 1},
        {"first data word", {{0, 15}}, 1},
        {"two errors", {{0, 1}, {6, 10}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block block(kCompactMode);
        for (auto [i, v] : c.changes) block[static_cast<std::size_t>(i)] = v;
        EXPECT_EQ(decodeParam(block, 5), c.corrected);
        EXPECT_EQ(block, kCompactMode);
    }
    bool unchanged = false;
    // a degree-3 locator against five check words: refused before its roots are sought
    EXPECT_EQ(failure({1, 9, 5, 2, 3, 1, 10}, 5, &unchanged), "Too many errors for the check codewords");
    EXPECT_TRUE(unchanged);
}

TEST(ReedSolomonDecoder, FullModeMessageAnyThreeErrors) {
    ASSERT_TRUE(kSlowParam.isCodeword(kFullMode, 6));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delta(1, 15);
    const int n = static_cast<int>(kFullMode.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c) {
                Block block(kFullMode);
                for (int i : {a, b, c}) block[static_cast<std::size_t>(i)] ^= delta(rng);
                ASSERT_EQ(decodeParam(block, 6), 3) << a << "," << b << "," << c;
                ASSERT_EQ(block, kFullMode) << a << "," << b << "," << c;
            }
}

// Four errors exceed the capacity of k = 6: the call raises, or returns a
// block that is a codeword (the nearest one is then not the original).
TEST(ReedSolomonDecoder, FullModeMessageFourErrorsNeverAcceptsANonCodeword) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> delta(1, 15);
    int raised = 0, returned = 0;
    const int n = static_cast<int>(kFullMode.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d) {
                    Block block(kFullMode);
                    for (int i : {a, b, c, d}) block[static_cast<std::size_t>(i)] ^= delta(rng);
                    const Block received(block);
                    try {
                        decodeParam(block, 6);
                        ++returned;
                        EXPECT_TRUE(kSlowParam.isCodeword(block, 6));
                        EXPECT_NE(block, kFullMode);
                    } catch (const ReedSolomonException&) {
                        ++raised;
                        EXPECT_EQ(block, received);
                    }
                }
    EXPECT_EQ(raised + returned, 210);
    EXPECT_GT(raised, returned);
}

TEST(ReedSolomonDecoder, BlocksWithoutErrors) {
    Block block(kCompactMode);
    EXPECT_EQ(decodeParam(block, 0), 7);  // k <= 0: nothing to check
    EXPECT_EQ(decodeParam(block, -3), 7);
    EXPECT_EQ(block, kCompactMode);
    Block garbage{99, -1, 12345};
    EXPECT_EQ(decodeParam(garbage, 0), 3);

    Block zeros(12, 0);
    EXPECT_EQ(decodeParam(zeros, 7), 0);
    EXPECT_EQ(zeros, Block(12, 0));
    Block shortest{1, 2};
    EXPECT_EQ(decodeParam(shortest, 1), 0);
    Block allCheck{0, 0, 0};
    EXPECT_EQ(decodeParam(allCheck, 3), 0);
}

// An error before the start of a shortened block: the syndromes of x^14 on a
// block of 7 words. x^14 mod g(x) is the check part of the data word x^9.
TEST(ReedSolomonDecoder, LocatorBeforeTheBlockStart) {
    Block data(10, 0);
    data[0] = 1;
    const Block x14 = kSlowParam.encode(data, 5);
    Block block(kCompactMode);
    for (std::size_t i = 0; i < 5; ++i) block[2 + i] ^= x14[10 + i];
    bool unchanged = false;
    EXPECT_EQ(failure(block, 5, &unchanged), "Bad error location");
    EXPECT_TRUE(unchanged);
}

// Syndromes of degree below k / 2 stop the Euclidean algorithm at once and
// give an error locator of degree 0: no position to correct, yet the block is
// no codeword. (x - a^4)(x - a^5)(x - a^6) vanishes at a^4 .. a^6 only.
TEST(ReedSolomonDecoder, LocatorOfDegreeZeroIsNoSuccess) {
    Block cubic{1};
    for (int e : {4, 5, 6}) {
        const int root = kSlowParam.alphaPow(e);
        Block next(cubic.size() + 1, 0);
        for (std::size_t j = 0; j < cubic.size(); ++j) {
            next[j] ^= cubic[j];
            next[j + 1] ^= kSlowParam.mul(cubic[j], root);
        }
        cubic.swap(next);
    }
    Block block(6, 0);
    block.insert(block.end(), cubic.begin(), cubic.end());
    ASSERT_FALSE(kSlowParam.isCodeword(block, 6));
    bool unchanged = false;
    EXPECT_EQ(failure(block, 6, &unchanged), "Block is not a codeword after correction");
    EXPECT_TRUE(unchanged);
}

TEST(ReedSolomonDecoder, BadArguments) {
    auto argumentError = [](GenericGF* f, Block block, int k) -> std::string {
        try {
            ReedSolomonDecoder(f).decode(block, k);
        } catch (const IllegalArgumentException& e) {
            return e.what();
        }
        return "<nothing thrown>";
    };
    EXPECT_EQ(argumentError(&GenericGF::AztecParam, {1, 2, 3}, 4), "Block size does not fit the code");
    EXPECT_EQ(argumentError(&GenericGF::AztecParam, Block(16, 0), 4), "Block size does not fit the code");
    EXPECT_EQ(argumentError(&GenericGF::AztecParam, {}, 1), "Block size does not fit the code");
    EXPECT_EQ(argumentError(nullptr, {1, 2}, 1), "GenericGF field is null");
    EXPECT_EQ(failure({0, 9, 12, 16, 3, 1, 9}, 5), "Codeword outside the field");
    EXPECT_EQ(failure({0, 9, 12, 2, 3, 1, -9}, 5), "Codeword outside the field");
    Block longest(15, 0);
    EXPECT_EQ(decodeParam(longest, 14), 0);

    ReedSolomonDecoder decoder(&GenericGF::AztecParam);
    EXPECT_THROW(decoder.findErrorLocations(nullptr), IllegalArgumentException);
    EXPECT_THROW(decoder.findErrorMagnitudes(GenericGF::AztecParam.GetOne(), nullptr, true),
                 IllegalArgumentException);
    EXPECT_THROW(decoder.runEuclideanAlgorithm(GenericGF::AztecData6.GetOne(), GenericGF::AztecParam.GetOne(), 2),
                 IllegalArgumentException);
}

// With one check word an error is detected, never corrected: the second
// division step finds a zero remainder.
TEST(ReedSolomonDecoder, OneCheckWordDetectsOnly) {
    EXPECT_EQ(failure({1, 3}, 1), "r_{i-1} was zero");
    ReedSolomonDecoder decoder(&GenericGF::AztecParam);
    std::unique_ptr<Aztec::ReedSolomon::GenericGFPoly> x(GenericGF::AztecParam.buildMonomial(1, 1));
    try {
        delete decoder.runEuclideanAlgorithm(x.get(), GenericGF::AztecParam.GetZero(), 1);
        ADD_FAILURE() << "nothing thrown";
    } catch (const ReedSolomonException& e) {
        EXPECT_STREQ(e.what(), "r_{i-1} was zero");
    }
}

TEST(ReedSolomonExceptions, Texts) {
    EXPECT_STREQ(ArithmeticException().what(), "Arithmetic Exception");
    EXPECT_STREQ(ArithmeticException("x").what(), "x");
    EXPECT_STREQ(IllegalSymbolException("Illegal series of bits").what(), "Illegal series of bits");
    const ReedSolomonException original("Bad error location");
    const ReedSolomonException copy(original);
    EXPECT_EQ(copy.what(), original.what());
    const std::exception& base = copy;
    EXPECT_STREQ(base.what(), "Bad error location");
    EXPECT_STREQ(IllegalArgumentException(nullptr).what(), "");
}

}  // namespace
