// The budget each later pass of a frame has for data reads that fail:
// it ends the reads of the largest symbols after a few failures, leaves
// small symbols practically unbounded, and a spent budget stops a read
// before it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/barcode/DecodeBudget.h"
#include "core/barcode/GeometryPasses.h"
#include "tests/barcode/test_decoder_support.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::DecodeBudget;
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

TEST(DecodeBudget, ASpentBudgetStopsAReadThatWouldSucceedAndAFailedReadSpends) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(std::string(1500, 'x') + "end", 36);
    const decoder_test::Decoded d = decoder_test::decodeMatrix(m);
    ASSERT_TRUE(d.dataRead);
    const std::vector<std::vector<bool>> grid = columnsOf(m);

    DecodeBudget fresh;
    const auto bytes = readGridVerified(d.record, grid, &fresh);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(decoder_test::bytesOf(*bytes), std::string(1500, 'x') + "end");

    // garbage wherever the data lies (the core with the mode message kept):
    // each failed read spends, until none is made
    std::vector<std::vector<bool>> garbage = grid;
    const size_t c = garbage.size() / 2;
    unsigned state = 12345;
    for (size_t x = 0; x < garbage.size(); ++x)
        for (size_t y = 0; y < garbage[x].size(); ++y) {
            state = state * 1103515245u + 12345u;
            const bool core = x + 8 > c && x < c + 8 && y + 8 > c && y < c + 8;
            if (!core) garbage[x][y] = (state >> 16) & 1;
        }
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

}  // namespace
