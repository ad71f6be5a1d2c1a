// SPDX-License-Identifier: Apache-2.0
#include "core/passes/refit/RefitPass.h"

#include "core/passes/refit/GridRefit.h"
#include "core/record/RefitMemo.h"
#include "core/passes/refit/ModuleEdgeFit.h"
#include "core/locate/VerifiedRead.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxRefitSide = 67;  // full-range symbols up to 13 layers

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readRefittedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget) {
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return nullptr;
    // the refit's cost grows with the module count; the largest symbols
    // measure their grid on the reference lines anyway
    if (record.SS() > maxRefitSide) return nullptr;
    if (budget && !budget->allows(record)) return nullptr;
    SymbolCorners start, refit;
    if (!cornersFromGridNodes(record, start)) return nullptr;
    const bool compact = record.subtype == AztecCompact;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    RefitMemo* refits = budget && budget->failedReads() ? &budget->failedReads()->refits() : nullptr;
    const long long fitsBefore = fits ? fits->used() : 0;
    if ((!refits || !refits->skips(record, start, fits)) &&
        refitCorners(gray, record.SS(), compact, start, refit, fits)) {
        if (auto bytes = readGridVerified(record, decideModules(sampleModules(gray, record.SS(), refit)), budget))
            return bytes;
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

}  // namespace Barcode
}  // namespace AztecCore
