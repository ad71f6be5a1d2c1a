// SPDX-License-Identifier: Apache-2.0
// Refits of one frame whose data did not read. A refit moves a symbol's
// corners to where its module centres show, and from any start within its
// reach it lands on the same mapping, so the data of a symbol that failed
// under two refits (one of them deciding its modules against the blur model
// as well) fails under a third: later passes skip that refit. Refits are most
// of a frame's time where a damaged symbol is in view, and each later pass
// would otherwise refit it again. A symbol is its mode message (kind, layers,
// data codewords) and its module size; the passes that refit on a crop of
// their own see it at other coordinates, but at the same module size.
#pragma once

#include <cstddef>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FitBudget.h"

namespace AztecCore {
namespace Barcode {

struct SymbolCorners;

class RefitMemo {
public:
    // Whether a refit of `record`'s symbol from `start` is to be skipped: its
    // pass's fits (borrowed, may be null) are then charged what the last
    // failed refit of the symbol cost, so that what the pass fits after it
    // is as before.
    bool skips(const BarCode& record, const SymbolCorners& start, FitBudget* fits) const;
    // The data did not read under a refit from `start` that cost `samples`
    // of its pass's fits; `deblurred` when its modules were also decided
    // against the blur model.
    void addFailed(const BarCode& record, const SymbolCorners& start, bool deblurred, long long samples);

private:
    struct Entry {
        AztecSubtype subtype;
        int layers, dataCodewords;
        double modulePx;
        int failures;
        bool deblurred;
        long long samples;  // of the last failed refit
    };
    int indexOf(const BarCode& record, double modulePx) const;  // -1: none
    std::vector<Entry> entries;
};

}  // namespace Barcode
}  // namespace AztecCore
