// SPDX-License-Identifier: Apache-2.0
// decode() against the slow composition of its own public stages as first
// written (syndromes by polynomial evaluation, the Euclidean algorithm, the
// root search over the whole field, Forney's formula): the same count and
// block, or the same exception text, on random blocks of every field with
// 0 .. k errors, so with roots inside, outside and missing from the block.
// Reproduce a failure with VORLIX_SEED=<seed>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"
#include "tests/reedsolomon/TestSeed.h"

using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::GenericGFPoly;
using Aztec::ReedSolomon::ReedSolomonDecoder;
using Aztec::ReedSolomon::ReedSolomonException;
using Block = std::vector<int>;

namespace {

using vorlix_test::baseSeed;

// Outcome of a decode: the count, or the exception text; the block as left.
struct Outcome {
    // Count and failure text share one string, so a single comparison covers both kinds of
    // outcome. It also means the texts spelled out in viaStages must match decode()'s messages
    // letter for letter.
    std::string result;
    Block block;
};

// The block is taken by value, so the caller can hand the same received word to both routes. After
// a throw it is returned as decode() left it, which lets the comparison notice a failed decode
// that altered its input.
Outcome viaDecode(GenericGF* field, Block block, int k) {
    ReedSolomonDecoder decoder(field);
    std::string result;
    try {
        result = std::to_string(decoder.decode(block, k));
    } catch (const ReedSolomonException& e) {
        result = e.what();
    }
    return {result, block};
}

Outcome viaStages(GenericGF* field, Block block, int k) {
    const Block received(block);
    ReedSolomonDecoder decoder(field);
    const int n = static_cast<int>(block.size());
    try {
        const GenericGFPoly poly(field, block);
        Block syndromes(static_cast<std::size_t>(k));
        bool zero = true;
        for (int i = 0; i < k; ++i) {
            // Syndromes are stored highest power first, the order the block itself uses: with k =
            // 4, the value at exp(1) goes to index 3, the constant term, and the value at exp(4)
            // to index 0.
            syndromes[static_cast<std::size_t>(k - 1 - i)] = poly.evaluateAt(field->exp(i + 1));
            zero = zero && syndromes[static_cast<std::size_t>(k - 1 - i)] == 0;
        }
        if (zero) return {"0", block};
        GenericGFPoly s(field, syndromes);
        std::unique_ptr<GenericGFPoly> xk(field->buildMonomial(k, 1));
        std::unique_ptr<std::vector<GenericGFPoly*>> so(decoder.runEuclideanAlgorithm(xk.get(), &s, k));
        // The unique_ptr around the returned vector frees only the vector, so the two polynomials
        // in it need owners of their own.
        std::unique_ptr<GenericGFPoly> sigma((*so)[0]), omega((*so)[1]);
        // This test has to precede the root search, which could throw a different text for the
        // same block. With k = 5 a locator of degree 2 passes and one of degree 3 is refused.
        if (sigma->getDegree() > k / 2) return {"Too many errors for the check codewords", block};
        std::unique_ptr<std::vector<int>> x(decoder.findErrorLocations(sigma.get()));
        std::unique_ptr<std::vector<int>> y(decoder.findErrorMagnitudes(omega.get(), x.get(), true));
        // The root search covers the whole field, so a locator may point before the first word:
        // with n = 10, a log of 12 gives index -3. All locators are checked before any word
        // changes, so this exit returns the block untouched.
        for (int locator : *x) {
            if (n - 1 - field->log(locator) < 0) return {"Bad error location", block};
        }
        // Magnitude j belongs to locator j. A log of 0 addresses the last word, and XOR is
        // addition in these fields.
        for (std::size_t j = 0; j < x->size(); ++j)
            block[static_cast<std::size_t>(n - 1 - field->log((*x)[j]))] ^= (*y)[j];
        // The corrected word is evaluated again at the same k powers. If one is nonzero, the saved
        // copy is returned, since block has already been changed.
        const GenericGFPoly corrected(field, block);
        for (int i = 0; i < k; ++i) {
            if (corrected.evaluateAt(field->exp(i + 1)) != 0)
                return {"Block is not a codeword after correction", received};
        }
        return {std::to_string(x->size()), block};
    } catch (const ReedSolomonException& e) {
        return {e.what(), received};
    }
}

// One generator runs through all fields and trials, so adding, removing or reordering a draw
// changes every later block for a given seed.
TEST(ReedSolomonStages, DecodeAgreesWithTheSlowStagesOnEveryOutcome) {
    const unsigned seed = baseSeed();
    SCOPED_TRACE("SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    struct FieldCase {
        GenericGF* field;
        int primitive, size, trials, maxLength;
    };
    const FieldCase fields[] = {
        {&GenericGF::AztecParam, 0x13, 16, 3000, 15},  {&GenericGF::AztecData6, 0x43, 64, 1500, 63},
        {&GenericGF::AztecData8, 0x12D, 256, 300, 120}, {&GenericGF::AztecData10, 0x409, 1024, 60, 200},
        {&GenericGF::AztecData12, 0x1069, 4096, 20, 300},
    };
    // Keyed by result text, counts included; a reason that never occurred reads as 0 in the final
    // check.
    std::map<std::string, int> seen;
    for (const FieldCase& f : fields) {
        const vorlix_test::SlowField slow{f.primitive, f.size};
        for (int trial = 0; trial < f.trials; ++trial) {
            // short blocks leave most of the field's positions outside the block
            const int n = std::uniform_int_distribution<int>(2, f.maxLength)(rng);
            const int k = std::uniform_int_distribution<int>(1, n - 1)(rng);
            Block data(static_cast<std::size_t>(n - k));
            for (int& d : data) d = std::uniform_int_distribution<int>(0, f.size - 1)(rng);
            Block block = slow.encode(data, k);
            // k is below n, so there are always enough positions. Beyond k / 2 errors the original
            // codeword need not come back; the two routes only have to agree.
            const int errors = std::uniform_int_distribution<int>(0, k)(rng);
            std::vector<int> positions(block.size());
            std::iota(positions.begin(), positions.end(), 0);
            // Taking the first entries of a shuffled index list keeps the positions distinct, and
            // the XOR value is never 0, so exactly `errors` words differ from the codeword.
            std::shuffle(positions.begin(), positions.end(), rng);
            for (int i = 0; i < errors; ++i)
                block[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])] ^=
                    std::uniform_int_distribution<int>(1, f.size - 1)(rng);
            const Outcome fast = viaDecode(f.field, block, k);
            const Outcome slowOutcome = viaStages(f.field, block, k);
            ASSERT_EQ(fast.result, slowOutcome.result) << "size " << f.size << " n " << n << " k " << k;
            ASSERT_EQ(fast.block, slowOutcome.block) << "size " << f.size << " n " << n << " k " << k;
            ++seen[fast.result];
        }
    }
    // the trials reach every way out
    for (const char* reason : {"Bad error location", "Error locator degree does not match number of roots",
                               "Too many errors for the check codewords"})
        EXPECT_GT(seen[reason], 0) << reason;
}

}  // namespace
