// SPDX-License-Identifier: Apache-2.0
#include "core/record/RefitMemo.h"

#include <cmath>

#include "core/record/SymbolCorners.h"

namespace AztecCore {
namespace Barcode {
namespace {

// module sizes this close are one symbol's (starts of a few passes differ
// by a few per cent)
constexpr double sameModuleShare = 0.15;
constexpr int refitsBeforeSkip = 2;

// the corner modules lie SS - 1 modules apart along the diagonal; 0 where
// the corners are unusable
double modulePxOf(const BarCode& record, const SymbolCorners& c) {
    const int SS = record.SS();
    if (SS < 2) return 0;
    const double d = std::hypot(c.p[2].x - c.p[0].x, c.p[2].y - c.p[0].y) / (std::sqrt(2.0) * (SS - 1));
    return std::isfinite(d) ? d : 0;
}

}  // namespace

int RefitMemo::indexOf(const BarCode& record, double modulePx) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.subtype == record.subtype && e.layers == record.layers && e.dataCodewords == record.dataCodewords &&
            std::abs(e.modulePx - modulePx) <= sameModuleShare * e.modulePx)
            return static_cast<int>(i);
    }
    return -1;
}

bool RefitMemo::skips(const BarCode& record, const SymbolCorners& start, FitBudget* fits) const {
    const double modulePx = modulePxOf(record, start);
    if (!(modulePx > 0)) return false;
    const int i = indexOf(record, modulePx);
    if (i < 0) return false;
    const Entry& e = entries[static_cast<size_t>(i)];
    if (e.failures < refitsBeforeSkip || !e.deblurred) return false;
    if (fits) fits->spend(e.samples);
    return true;
}

void RefitMemo::addFailed(const BarCode& record, const SymbolCorners& start, bool deblurred, long long samples) {
    const double modulePx = modulePxOf(record, start);
    if (!(modulePx > 0)) return;
    const int i = indexOf(record, modulePx);
    if (i >= 0) {
        Entry& e = entries[static_cast<size_t>(i)];
        ++e.failures;
        e.deblurred = e.deblurred || deblurred;
        e.samples = samples;
        return;
    }
    entries.push_back({record.subtype, record.layers, record.dataCodewords, modulePx, 1, deblurred, samples});
}

}  // namespace Barcode
}  // namespace AztecCore
