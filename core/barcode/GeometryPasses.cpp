// SPDX-License-Identifier: Apache-2.0
#include "core/barcode/GeometryPasses.h"

#include <cstdlib>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/GridRefit.h"
#include "core/barcode/RefitMemo.h"
#include "core/barcode/ModuleDecoding.h"
#include "core/barcode/ModuleEdgeFit.h"
#include "core/barcode/RingCandidates.h"
#include "core/barcode/SearchAttempt.h"
#include "core/barcode/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxCandidates = 4;
constexpr int maxRefitSide = 67;  // full-range symbols up to 13 layers
// the earlier passes start within 48 px of the frame centre
constexpr int centreReach = 48;

// The engine's data read, accepted under the same margin as readGridVerified.
std::unique_ptr<std::vector<unsigned char>> readDataVerified(BarCodeReader& engine, BarCode& record) {
    return std::unique_ptr<std::vector<unsigned char>>(readModulesVerified(engine, &record));
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readGridVerified(const BarCode& record,
                                                             const std::vector<std::vector<bool>>& grid,
                                                             DecodeBudget* budget) {
    // A grid whose column count is not the symbol's side is refused before the budget is touched,
    // so it costs nothing.
    if (static_cast<int>(grid.size()) != record.SS()) return nullptr;
    if (budget && !budget->allows(record)) return nullptr;
    // The decoder takes pointers to mutable columns, so it works on a copy. The pointers lead into
    // this vector, which must not grow or shrink while they are in use.
    std::vector<std::vector<bool>> columns = grid;
    std::vector<std::vector<bool>*> view;
    for (auto& column : columns) view.push_back(&column);
    BarCode symbol = record;
    DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> bytes(
        AztecDecoder::readModules(&symbol, &view, report, budget ? budget->failedReads() : nullptr,
                                  correctionsWithinMargin(record.K())));
    if (!bytes || !passesVerificationMargin(report)) {
        // A read that decodes but misses the margin is charged to the budget just like one that
        // does not decode.
        if (budget) budget->spend(record);
        return nullptr;
    }
    if (budget) budget->keepRead(symbol);
    return bytes;
}

std::unique_ptr<std::vector<unsigned char>> readRefittedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget) {
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return nullptr;
    // the refit's cost grows with the module count; the largest symbols
    // measure their grid on the reference lines anyway
    if (record.SS() > maxRefitSide) return nullptr;
    if (budget && !budget->allows(record)) return nullptr;
    SymbolCorners start, refit;
    // Without usable grid nodes in the record neither fit is tried, not even the later one that
    // starts from the bullseye.
    if (!cornersFromGridNodes(record, start)) return nullptr;
    const bool compact = record.subtype == AztecCompact;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    RefitMemo* refits = budget && budget->failedReads() ? &budget->failedReads()->refits() : nullptr;
    // Count before this refit, so that only its own cost is noted: 10 fits used before and 14
    // after give 4.
    const long long fitsBefore = fits ? fits->used() : 0;
    // A start the memo skips goes straight on to the edge fit below.
    if ((!refits || !refits->skips(record, start, fits)) &&
        refitCorners(gray, record.SS(), compact, start, refit, fits)) {
        if (auto bytes = readGridVerified(record, decideModules(sampleModules(gray, record.SS(), refit)), budget))
            return bytes;
        // Reached only when the refit gave corners but their grid did not read; a refit that
        // returns false is not noted here.
        if (refits) refits->addFailed(record, start, false, fits ? fits->used() - fitsBefore : 0);
    }
    // the corner search stops in a local optimum where the start is modules
    // off at the symbol's corners; the edges, followed out from the bullseye,
    // are not
    if (fits && !fits->allows()) return nullptr;
    SymbolCorners bullseye, fitted;
    if (!cornersFromBullseye(record, bullseye) || !fitToModuleEdges(gray, record.SS(), compact, bullseye, fitted))
        return nullptr;
    return readGridVerified(record, decideModules(sampleModules(gray, record.SS(), fitted)), budget);
}

std::unique_ptr<std::vector<unsigned char>> readAnywhere(BarCodeReader& engine, BarCode& record,
                                                         CentreMemo* centres) {
    if (!engine.gray || !engine.gray->isValid()) return nullptr;
    const Image::GrayBuf& gray = *engine.gray;
    const Math::PointI c(gray.getWidth() / 2, gray.getHeight() / 2);
    const AttemptPlan plan = secondPassPlan(6);
    int tried = 0;
    // Twice as many candidates are requested as are tried, because those near the centre are
    // dropped without counting. If 3 of 8 are dropped, 4 of the other 5 are tried.
    for (const RingCandidate& candidate : findRingCandidates(gray, 2 * maxCandidates)) {
        // Both offsets must be within reach for a skip. In a 640x480 frame the centre is (320,
        // 240): a ring at (368, 280) is skipped, one at (368, 300) is tried, being 60 px off in y.
        if (std::abs(candidate.centre.x - c.x) <= centreReach && std::abs(candidate.centre.y - c.y) <= centreReach)
            continue;
        if (tried++ >= maxCandidates) break;
        // A new record for each candidate keeps leftovers of a failed attempt out of the next, and
        // the caller's record is written only on success.
        BarCode trial;
        std::unique_ptr<std::vector<unsigned char>> bytes;
        // The callback leaves its result in bytes, which is what decides success below; the return
        // value of the attempt is not used.
        attemptAt(
            engine, &trial, candidate.centre, plan,
            [&] {
                bytes = readDataVerified(engine, trial);
                return bytes != nullptr;
            },
            centres);
        if (bytes) {
            record = trial;
            return bytes;
        }
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
