// SPDX-License-Identifier: Apache-2.0
// The frame's memo of refits whose data did not read: a symbol is skipped
// only after two failed refits, one of them with the blur model's decisions,
// only for the same mode message at about the same module size, and a skip
// charges the pass's fits what the refit cost, so that the pass's later
// fits run as they would have.
#include <gtest/gtest.h>

#include <vector>

#include "core/record/FitBudget.h"
#include "core/passes/refit/GridRefit.h"
#include "core/record/RefitMemo.h"

namespace {

using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::AztecFullrange;
using AztecCore::Barcode::AztecSubtype;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::FitBudget;
using AztecCore::Barcode::RefitMemo;
using AztecCore::Barcode::SymbolCorners;

BarCode symbol(AztecSubtype kind, int layers, int dataCodewords) {
    BarCode r;
    r.subtype = kind;
    r.setL(layers);
    r.dataCodewords = dataCodewords;
    return r;
}

// corners of the symbol's corner modules at `modulePx`, turned a little
SymbolCorners cornersAt(const BarCode& r, double modulePx, double x0 = 100, double y0 = 80) {
    const double side = modulePx * (r.SS() - 1);
    SymbolCorners c;
    c.p[0] = {x0, y0};
    c.p[1] = {x0 + side, y0 + 3};
    c.p[2] = {x0 + side - 3, y0 + side + 3};
    c.p[3] = {x0 - 3, y0 + side};
    return c;
}

struct Failure {
    bool deblurred;
    long long samples;
};

TEST(RefitMemo, SkipsOnlyAfterTwoFailuresOneOfThemUnderTheBlurModel) {
    const BarCode r = symbol(AztecCompact, 3, 12);
    const struct {
        const char* what;
        std::vector<Failure> failures;
        bool skips;
    } cases[] = {
        {"nothing failed", {}, false},
        {"one plain refit", {{false, 10}}, false},
        {"two plain refits", {{false, 10}, {false, 10}}, false},
        {"one under the blur model", {{true, 10}}, false},
        {"plain, then under the blur model", {{false, 10}, {true, 20}}, true},
        {"under the blur model, then plain", {{true, 10}, {false, 20}}, true},
    };
    for (const auto& c : cases) {
        RefitMemo memo;
        for (const Failure& f : c.failures) memo.addFailed(r, cornersAt(r, 5.0), f.deblurred, f.samples);
        EXPECT_EQ(memo.skips(r, cornersAt(r, 5.0), nullptr), c.skips) << c.what;
    }
}

TEST(RefitMemo, AnotherModeMessageOrModuleSizeIsAnotherSymbol) {
    const BarCode r = symbol(AztecFullrange, 6, 40);
    RefitMemo memo;
    memo.addFailed(r, cornersAt(r, 4.0), false, 10);
    memo.addFailed(r, cornersAt(r, 4.0), true, 10);
    // the same symbol on a crop: other coordinates, the same module size
    EXPECT_TRUE(memo.skips(r, cornersAt(r, 4.1, 20, 30), nullptr));
    EXPECT_FALSE(memo.skips(r, cornersAt(r, 5.0), nullptr));
    EXPECT_FALSE(memo.skips(symbol(AztecFullrange, 6, 41), cornersAt(r, 4.0), nullptr));
    EXPECT_FALSE(memo.skips(symbol(AztecFullrange, 7, 40), cornersAt(r, 4.0), nullptr));
    EXPECT_FALSE(memo.skips(symbol(AztecCompact, 4, 40), cornersAt(symbol(AztecCompact, 4, 40), 4.0), nullptr));
    // corners that give no module size refit as before
    SymbolCorners broken = cornersAt(r, 4.0);
    broken.p[2] = broken.p[0];
    EXPECT_FALSE(memo.skips(r, broken, nullptr));
}

TEST(RefitMemo, ASkipChargesTheFitsWhatTheLastFailedRefitCost) {
    const BarCode r = symbol(AztecCompact, 4, 20);
    RefitMemo memo;
    memo.addFailed(r, cornersAt(r, 6.0), false, 1'000'000);
    memo.addFailed(r, cornersAt(r, 6.0), true, 2'500'000);
    FitBudget fits;
    ASSERT_TRUE(memo.skips(r, cornersAt(r, 6.0), &fits));
    EXPECT_EQ(fits.used(), 2'500'000);
    EXPECT_TRUE(fits.allows());
    ASSERT_TRUE(memo.skips(r, cornersAt(r, 6.0), &fits));
    EXPECT_EQ(fits.used(), 5'000'000);
    EXPECT_FALSE(fits.allows());
    // a refit that is not skipped charges nothing
    FitBudget other;
    EXPECT_FALSE(memo.skips(symbol(AztecCompact, 2, 20), cornersAt(r, 6.0), &other));
    EXPECT_EQ(other.used(), 0);
}

}  // namespace
