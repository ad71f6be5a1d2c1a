// SPDX-License-Identifier: Apache-2.0
// The budget each later pass of a frame has for data reads that fail:
// it ends the reads of the largest symbols after a few failures, leaves
// small symbols practically unbounded, and a spent budget stops a read
// before it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/record/DecodeBudget.h"
#include "core/record/FailedDataReads.h"
#include "core/locate/VerifiedRead.h"
#include "core/decoder/VerificationMargin.h"
#include "tests/barcode/test_decoder_support.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::DecodeBudget;
using AztecCore::Barcode::FailedDataReads;
using AztecCore::Barcode::readGridVerified;

BarCode symbolWithChecks(int checkCodewords) {
    BarCode r;
    r.totalCodewords = checkCodewords + 10;
    r.dataCodewords = 10;
    return r;
}

// Failed reads a fresh budget allows before it refuses.
int failuresAllowed(const BarCode& r, int upTo) {
    DecodeBudget budget;
    int n = 0;
    while (n < upTo && budget.allows(r)) {
        budget.spend(r);
        ++n;
    }
    return n;
}

TEST(DecodeBudget, FewFailuresOfTheLargestSymbolsManyOfSmallOnes) {
    EXPECT_EQ(failuresAllowed(symbolWithChecks(1656), 100), 2);
    EXPECT_GE(failuresAllowed(symbolWithChecks(400), 100), 30);
    EXPECT_EQ(failuresAllowed(symbolWithChecks(20), 10000), 10000);
    // a record without check codewords costs nothing and is never refused
    EXPECT_EQ(failuresAllowed(symbolWithChecks(0), 1000), 1000);
}

std::vector<std::vector<bool>> columnsOf(const vorlix_test::ModuleMatrix& m) {
    std::vector<std::vector<bool>> grid(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = m.at(x, y);
    return grid;
}

// garbage wherever the data lies (the core with the mode message kept)
std::vector<std::vector<bool>> garbageData(std::vector<std::vector<bool>> grid) {
    const size_t c = grid.size() / 2;
    unsigned state = 12345;
    for (size_t x = 0; x < grid.size(); ++x)
        for (size_t y = 0; y < grid[x].size(); ++y) {
            state = state * 1103515245u + 12345u;
            const bool core = x + 8 > c && x < c + 8 && y + 8 > c && y < c + 8;
            if (!core) grid[x][y] = (state >> 16) & 1;
        }
    return grid;
}

TEST(DecodeBudget, ASpentBudgetStopsAReadThatWouldSucceedAndAFailedReadSpends) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(std::string(1500, 'x') + "end", 36);
    const decoder_test::Decoded d = decoder_test::decodeMatrix(m);
    ASSERT_TRUE(d.dataRead);
    const std::vector<std::vector<bool>> grid = columnsOf(m);

    DecodeBudget fresh;
    const auto bytes = readGridVerified(d.record, grid, &fresh);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(decoder_test::bytesOf(*bytes), std::string(1500, 'x') + "end");

    // each failed read spends, until none is made
    const std::vector<std::vector<bool>> garbage = garbageData(grid);
    DecodeBudget budget;
    int failures = 0;
    while (budget.allows(d.record) && failures < 100) {
        EXPECT_EQ(readGridVerified(d.record, garbage, &budget), nullptr);
        ++failures;
    }
    EXPECT_GE(failures, 1);
    EXPECT_LT(failures, 100);
    EXPECT_EQ(readGridVerified(d.record, grid, &budget), nullptr);
    // without a budget the same grid still reads
    EXPECT_NE(readGridVerified(d.record, grid), nullptr);
}

// The passes of a frame share its record of failed corrections: bits that
// failed in one pass are recorded for the next, which refuses them and
// spends as if it had corrected them, while other bits still read.
TEST(DecodeBudget, PassesShareTheFramesFailedCorrections) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(std::string(1500, 'x') + "end", 36);
    const decoder_test::Decoded d = decoder_test::decodeMatrix(m);
    ASSERT_TRUE(d.dataRead);
    const std::vector<std::vector<bool>> grid = columnsOf(m);
    std::vector<std::vector<bool>> garbage = garbageData(grid);
    std::vector<std::vector<bool>*> view;
    for (auto& column : garbage) view.push_back(&column);
    BarCode record = d.record;
    const auto sequence = AztecCore::Barcode::AztecDecoder::codewordSequence(record, view);
    ASSERT_NE(sequence, nullptr);
    const FailedDataReads::Key key = FailedDataReads::keyOf(
        record, *sequence, AztecCore::Barcode::correctionsWithinMargin(record.K()));

    FailedDataReads frame;
    DecodeBudget first(&frame), second(&frame), alone;
    EXPECT_EQ(readGridVerified(record, garbage, &first), nullptr);
    EXPECT_TRUE(frame.contains(key));
    EXPECT_NE(readGridVerified(record, grid, &second), nullptr);
    // the refused repeat spends as a failed correction does
    int sharedFailures = 0, ownFailures = 0;
    while (second.allows(record) && sharedFailures < 100) {
        EXPECT_EQ(readGridVerified(record, garbage, &second), nullptr);
        ++sharedFailures;
    }
    while (alone.allows(record) && ownFailures < 100) {
        EXPECT_EQ(readGridVerified(record, garbage, &alone), nullptr);
        ++ownFailures;
    }
    EXPECT_EQ(sharedFailures, ownFailures);
    EXPECT_LT(sharedFailures, 100);
}

}  // namespace
