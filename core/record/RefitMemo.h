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
// Where a refit ran on the frame's own image, where it landed is kept too: a
// later pass whose start lies within its reach on that image starts from
// the landed mapping instead of refitting.
#pragma once

#include <cstddef>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FitBudget.h"
#include "core/record/SymbolCorners.h"

namespace AztecCore {
namespace Barcode {

class RefitMemo {
public:
    // The frame's own image (identity only, borrowed for the frame): only
    // refits on it keep where they landed.
    void setFrameImage(const void* image) { frameImage = image; }
    // Where the latest failed refit of `record`'s symbol on `image` landed,
    // when that is the frame's image and `start` lies within the refit's
    // reach of it; null otherwise. Its pass's fits (borrowed, may be null)
    // are then charged what that refit cost, as a refit of its own would.
    const SymbolCorners* landedNear(const BarCode& record, const void* image, const SymbolCorners& start,
                                    FitBudget* fits) const;
    // Whether a refit of `record`'s symbol from `start` is to be skipped: its
    // pass's fits (borrowed, may be null) are then charged what the last
    // failed refit of the symbol cost, so that what the pass fits after it
    // is as before.
    bool skips(const BarCode& record, const SymbolCorners& start, FitBudget* fits) const;
    // The data did not read under a refit from `start` that cost `samples`
    // of its pass's fits; `deblurred` when its modules were also decided
    // against the blur model.
    void addFailed(const BarCode& record, const SymbolCorners& start, bool deblurred, long long samples);
    // The same for a refit on `image` that landed on `landed`.
    void addFailed(const BarCode& record, const void* image, const SymbolCorners& start, const SymbolCorners& landed,
                   bool deblurred, long long samples);

private:
    struct Entry {
        AztecSubtype subtype;
        int layers, dataCodewords;
        double modulePx;
        int failures;
        bool deblurred;
        long long samples;  // of the last failed refit
        bool landedOnFrame;     // the last failed refit ran on the frame's image
        SymbolCorners landed;   // and landed here
    };
    int indexOf(const BarCode& record, double modulePx) const;  // -1: none
    std::vector<Entry> entries;
    const void* frameImage = nullptr;
};

}  // namespace Barcode
}  // namespace AztecCore
