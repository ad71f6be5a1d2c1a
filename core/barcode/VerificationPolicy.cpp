// SPDX-License-Identifier: Apache-2.0
#include "core/barcode/VerificationPolicy.h"

#include <algorithm>

namespace AztecCore {
namespace Barcode {

// Malformed streams and decodes outside the margin are refused before any probability is computed.
bool passesStrictRule(const DataReadReport& report, long long attempts) {
    if (!report.wellFormed || !withinVerificationMargin(report.correctedCodewords, report.checkCodewords))
        return false;
    const double chance = chanceOfRandomAcceptance(report.correctedCodewords, report.totalCodewords,
                                                   report.checkCodewords, report.codewordBits);
    // Scaling by the attempts bounds the chance over the whole pass: 1e-8 over 310 reads gives
    // 3.1e-6. Counts below 1 are treated as 1.
    return chance * static_cast<double>(std::max(1LL, attempts)) <= kMaxChanceOfRandomAcceptance;
}

}  // namespace Barcode
}  // namespace AztecCore
