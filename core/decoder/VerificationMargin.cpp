// SPDX-License-Identifier: Apache-2.0
#include "core/decoder/VerificationMargin.h"

#include <algorithm>
#include <cmath>

namespace AztecCore {
namespace Barcode {

// K = 13 allows 5 corrections. The test for K < 2 is needed because division truncates toward
// zero: K = 1 would otherwise allow 0 corrections.
bool withinVerificationMargin(int correctedCodewords, int checkCodewords) {
    if (checkCodewords < 2 || correctedCodewords < 0) return false;
    return correctedCodewords <= (checkCodewords - 2) / 2;
}

int correctionsWithinMargin(int checkCodewords) { return checkCodewords < 2 ? 0 : (checkCodewords - 2) / 2; }

double chanceOfRandomAcceptance(int correctedCodewords, int totalCodewords, int checkCodewords, int codewordBits) {
    if (correctedCodewords < 0 || checkCodewords < 1 || totalCodewords < checkCodewords || codewordBits < 1 ||
        correctedCodewords > totalCodewords)
        return 1.0;
    // in logarithms: the terms overflow doubles for large symbols
    const double n = totalCodewords;
    // Log of the number of wrong values one codeword can take, 63 for 6 bits.
    const double logSymbols = std::log(std::exp2(static_cast<double>(codewordBits)) - 1.0);
    double logBall = 0.0;  // log of the sum so far, starting with the word itself
    for (int i = 1; i <= correctedCodewords; ++i) {
        const double term = std::lgamma(n + 1) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1) + i * logSymbols;
        const double hi = std::max(logBall, term), lo = std::min(logBall, term);
        // Adds two numbers given as logarithms. With the larger one factored out, the exponent is
        // at most 0 and cannot overflow.
        logBall = hi + std::log1p(std::exp(lo - hi));
    }
    const double logChance = logBall - static_cast<double>(codewordBits) * checkCodewords * std::log(2.0);
    // A clean read with B = 6 and K = 4 gives 2^-24, about 6e-8. Overlapping balls can push the
    // estimate past 1, so it is capped.
    return logChance >= 0.0 ? 1.0 : std::exp(logChance);
}

// Both limits matter: 6-bit codewords with K = 4 and one correction meet the first but exceed the
// chance.
bool passesVerificationMargin(const DataReadReport& report) {
    return report.wellFormed && withinVerificationMargin(report.correctedCodewords, report.checkCodewords) &&
           chanceOfRandomAcceptance(report.correctedCodewords, report.totalCodewords, report.checkCodewords,
                                    report.codewordBits) <= kMaxChanceOfRandomAcceptance;
}

}  // namespace Barcode
}  // namespace AztecCore
