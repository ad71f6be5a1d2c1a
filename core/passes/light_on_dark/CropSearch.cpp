// SPDX-License-Identifier: Apache-2.0
#include "core/passes/light_on_dark/CropSearch.h"

#include <cmath>

#include "core/locate/BarCodeReader.h"
#include "core/locate/CandidateList.h"
#include "core/locate/SearchAttempt.h"
#include "core/locate/VerifiedRead.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxDataAttempts = 4;  // as the second pass: bounds a symbol whose data does not read
constexpr double recentreDistance = 4.0;

// The crop's centre is the bullseye's: the first pass's plan, then the
// second pass's with both windows, then again from the centre found, until
// `done` says so. `accept` as for attemptAt.
void searchCrop(BarCodeReader& engine, BarCode* record, Image::GrayBuf& crop, const AttemptAccept& accept,
                const std::function<bool()>& done) {
    // Integer halves put the start on the centre pixel, or just past the middle when a side is
    // even.
    const Math::PointI c(crop.getWidth() / 2, crop.getHeight() / 2);
    const AttemptPlan narrow = secondPassPlan(6), wide = secondPassPlan(3);
    // A true result alone does not end the search; `done` decides, and it is asked again before
    // each later plan so that none runs once the bytes are in or the attempts are used up.
    if (attemptAt(engine, record, c, firstPassPlan(), accept) && done()) return;
    if (!done()) attemptAt(engine, record, c, narrow, accept);
    if (!done()) attemptAt(engine, record, c, wide, accept);
    const Math::PointF centre = record->keyPoints[0];
    // The centre is whatever the attempts left in `record`, so non-finite or negative coordinates
    // are dropped before the conversion to integers.
    if (!done() && std::isfinite(centre.x) && std::isfinite(centre.y) && centre.x >= 0 && centre.y >= 0) {
        Math::PointI moved;
        moved.set(centre);
        // A centre 3 px from the start would only repeat the wide search, while one 5 px away gets
        // its own.
        if (moved.dist(c) > recentreDistance) attemptAt(engine, record, moved, wide, accept);
    }
}

}  // namespace

// Null when nothing was read, and `out` is then left untouched.
std::unique_ptr<std::vector<unsigned char>> readCropVerified(Image::GrayBuf& crop, BarCode& out, DecodeBudget* budget,
                                                             bool readerInit) {
    BarCodeReader engine;
    engine.borrowGray(&crop);
    CandidateList candidates(engine.findBarcodeSimple());
    BarCode* record = candidates.first();
    std::unique_ptr<std::vector<unsigned char>> bytes;
    if (!record) return bytes;
    int dataAttempts = 0, fullRangeReads = 0;
    const auto readData = [&] {
        // The counter outlives a single attempt. A full-range symbol whose first read fails gets
        // DiagonalNodes on that read and AxisNodes on the next one.
        if (record->subtype != AztecCompact)
            record->gridStart = fullRangeReads++ % 2 == 0 ? GridStart::DiagonalNodes : GridStart::AxisNodes;
        bytes.reset(readModulesVerified(engine, record, nullptr, nullptr, budget, readerInit));
    };
    const AttemptAccept accept = [&] {
        readData();
        if (!bytes) {
            engine.setParallelogramTransform(record);
            readData();
        }
        // True also means giving up: the fourth failed attempt stops the search, after at most
        // eight data reads.
        return bytes != nullptr || ++dataAttempts >= maxDataAttempts;
    };
    searchCrop(engine, record, crop, accept, [&] { return bytes != nullptr || dataAttempts >= maxDataAttempts; });
    // Copied here because the candidate list is local to this call.
    if (bytes) out = *record;
    return bytes;
}

// The largest whole r with 6r + 1 <= cropSide: sides 61 to 66 give 10.
int ringCheckReach(int cropSide) { return (cropSide - 1) / 6; }

bool ringReadsInCrop(Image::GrayBuf& crop, BarCode* ring) {
    BarCodeReader engine;
    engine.borrowGray(&crop);
    CandidateList candidates(engine.findBarcodeSimple());
    BarCode* record = candidates.first();
    if (!record) return false;
    const Math::PointI c(crop.getWidth() / 2, crop.getHeight() / 2);
    // No accept callback is passed, so no data is read here, and the wide plan is not tried.
    if (!attemptAt(engine, record, c, firstPassPlan()) && !attemptAt(engine, record, c, secondPassPlan(6))) return false;
    if (ring) *ring = *record;
    return true;
}

}  // namespace Barcode
}  // namespace AztecCore
