// SPDX-License-Identifier: Apache-2.0
#include "core/decoder/VerificationPolicy.h"

#include <algorithm>
#include <cmath>

namespace AztecCore {
namespace Barcode {

int strictCorrectionLimit(int totalCodewords, int checkCodewords, int codewordBits, long long attempts) {
    if (checkCodewords < 2 || totalCodewords < checkCodewords || codewordBits < 1) return -1;
    // the ball of words within c corrections grows term by term, in
    // logarithms as chanceOfRandomAcceptance sums it
    const double n = totalCodewords;
    const double logSymbols = std::log(std::exp2(static_cast<double>(codewordBits)) - 1.0);
    // The acceptance rule solved for the ball size, so the loop compares against one fixed bound.
    // Attempts below 1 count as 1.
    const double logLimit = std::log(kMaxChanceOfRandomAcceptance / static_cast<double>(std::max(1LL, attempts))) +
                            static_cast<double>(codewordBits) * checkCodewords * std::log(2.0);
    double logBall = 0.0;
    // A ball of one word is already too much: K = 2 with 6-bit codewords has 12 check bits, a
    // chance of 1 in 4096.
    if (logBall > logLimit) return -1;
    int c = 0;
    double logChoose = 0.0;  // log C(n, i), without lgamma's global signgam
    for (int i = 1; i <= checkCodewords / 2; ++i) {
        // C(n, i) follows from C(n, i - 1); n is a double, so the quotient keeps its fraction.
        logChoose += std::log((n - i + 1) / i);
        const double term = logChoose + i * logSymbols;
        const double hi = std::max(logBall, term), lo = std::min(logBall, term);
        logBall = hi + std::log1p(std::exp(lo - hi));
        // The ball only grows, so the first excess ends the search and c keeps the last count that
        // fitted.
        if (logBall > logLimit) break;
        c = i;
    }
    return c;
}

long long photoWordAttempts(int word) {
    if (word <= 1) return 1;
    if (word == 2) return 4;
    if (word == 3) return 13;
    if (word <= kPhotoDataReads) return 454;
    const long long j = word;
    // The reciprocals 1 / (j (j - 1)) telescope, which keeps their sum bounded however many words
    // follow. The product is formed in long long.
    return j * (j - 1);
}

// Asking does not count the word; counted() does that after the read.
long long PhotoDataReads::nextAttempts() const { return photoWordAttempts(words + 1); }

int strictCorrectionLimit(const BarCode& record, long long attempts) {
    return strictCorrectionLimit(record.C_w(), record.K(), record.B(), attempts);
}

bool passesStrictRule(const DataReadReport& report, long long attempts) {
    // Negative corrections are refused first, since they could otherwise meet a limit of -1, which
    // means that nothing is accepted.
    return report.wellFormed && report.correctedCodewords >= 0 &&
           report.correctedCodewords <= strictCorrectionLimit(report.totalCodewords, report.checkCodewords,
                                                              report.codewordBits, attempts);
}

}  // namespace Barcode
}  // namespace AztecCore
