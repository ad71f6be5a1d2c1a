// SPDX-License-Identifier: Apache-2.0
// The fields are used by other files' static initialisers; this file's
// initialisers run before the library's own (it is linked first), so they see
// the fields exactly as such a caller would.
#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonDecoder.h"

using Aztec::ReedSolomon::GenericGF;

namespace {

// An exception here would abort the executable before any test runs; -2
// lets the test below report it instead.
int earlyProduct() {
    try {
        return GenericGF::AztecData12.multiply(GenericGF::AztecData12.exp(12), 2);
    } catch (const std::exception&) {
        return -2;
    }
}

bool earlyZero() {
    try {
        return GenericGF::AztecData6.GetZero()->isZero();
    } catch (const std::exception&) {
        return false;
    }
}

int earlyDecode() {
    try {
        std::vector<int> block{0, 9, 12, 4, 3, 1, 9};
        Aztec::ReedSolomon::ReedSolomonDecoder decoder(&GenericGF::AztecParam);
        const int corrected = decoder.decode(block, 5);
        return block == std::vector<int>{0, 9, 12, 2, 3, 1, 9} ? corrected : -1;
    } catch (const std::exception&) {
        return -2;
    }
}

const int kEarlyProduct = earlyProduct();
const bool kEarlyZero = earlyZero();
const int kEarlyDecode = earlyDecode();

TEST(GenericGF, UsableFromStaticInitialisersOfOtherFiles) {
    EXPECT_EQ(kEarlyProduct, 210);  // alpha^13 = 2 * 105
    EXPECT_TRUE(kEarlyZero);
    EXPECT_EQ(kEarlyDecode, 1);
}

}  // namespace
