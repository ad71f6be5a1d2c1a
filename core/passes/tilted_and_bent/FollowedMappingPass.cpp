// SPDX-License-Identifier: Apache-2.0
#include "core/passes/tilted_and_bent/FollowedMappingPass.h"

#include "core/locate/ProjectiveMapping.h"
#include "core/locate/VerifiedRead.h"
#include "core/passes/refit/GridRefit.h"

namespace AztecCore {
namespace Barcode {
namespace {

// gray samples of one fit: the largest symbols' fit takes about this many
constexpr long long maxFitSamples = 8'000'000;

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readFollowedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget) {
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return nullptr;
    // Both budgets are asked before the fit, which may take millions of gray samples, so a refused
    // symbol costs none of them.
    if (budget && !budget->allows(record)) return nullptr;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    if (fits && !fits->allows()) return nullptr;
    MappingFit fit;
    const bool fitted = followFromBullseye(gray, record, maxFitSamples, fit);
    // Charged before the result is looked at, so a fit that fails is paid for like one that
    // succeeds.
    if (fits) fits->spend(fit.samples);
    if (!fitted) return nullptr;
    // The gray values are sampled under the mapping just fitted, while the const record only
    // supplies SS() and accompanies the verified read.
    return readGridVerified(record, decideModules(sampleUnder(gray, record.SS(), fit.mapping)), budget);
}

}  // namespace Barcode
}  // namespace AztecCore
