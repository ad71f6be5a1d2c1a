// SPDX-License-Identifier: Apache-2.0
// What a data read of any search pass beyond the first one must show before
// it counts as read. Such passes try many grids, mappings and thresholds per
// frame, and every try is one more chance for a wrong grid to decode by
// accident; Reed-Solomon working at its limit accepts nearly anything when
// the symbol has few check codewords.
//
// The rule, all of:
// - the symbol has K >= 2 check codewords and the data correction used at
//   most (K - 2) / 2 of them, so at least two check codewords are left to
//   confirm the result;
// - a random word of the symbol's n codewords of B bits would lie that near
//   to some codeword with a chance of at most 1e-6: the words within c
//   corrections of one codeword, sum over i <= c of C(n, i) (2^B - 1)^i,
//   divided by 2^(B K). Small fields need it: with 6-bit codewords, K = 4
//   and one correction, about one random grid in 6000 decodes;
// - the bit stream is one an encoder writes: the character decoding runs
//   through it without an impossible state and it ends in the padding of
//   the last codeword (fewer ones than that codeword holds bits).
// Symbols with fewer than two check codewords are read only by the first
// pass.
//
// A new pass reads data with readModulesVerified (VerifiedRead.h) instead
// of BarCodeReader::readModules.
#pragma once

#include <vector>

#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

// What one data read of a symbol showed besides its bytes.
struct DataReadReport {
    int correctedCodewords = 0;  // data codewords changed by Reed-Solomon
    int checkCodewords = 0;      // K: codewords of the symbol minus data codewords
    int totalCodewords = 0;      // n
    int codewordBits = 0;        // B
    bool wellFormed = false;     // see the rule above
    // Whether Reed-Solomon ran on the codewords: false where nothing was
    // sampled, or the same sequence had failed before with as many
    // corrections allowed (then it fails again, and no new word was tried).
    bool correctionRan = false;
};

// True when `correctedCodewords` leaves at least two of `checkCodewords`
// unused: 0 <= corrected <= (K - 2) / 2. False for K < 2.
bool withinVerificationMargin(int correctedCodewords, int checkCodewords);
// The most corrections the rule lets a symbol of `checkCodewords` check
// codewords take (0 where it takes none): reads given this as their limit
// fail sooner, with the same outcome.
int correctionsWithinMargin(int checkCodewords);

// Chance that a random word of `totalCodewords` codewords of `codewordBits`
// bits lies within `correctedCodewords` of a codeword with `checkCodewords`
// check codewords (1 when the counts make no code).
double chanceOfRandomAcceptance(int correctedCodewords, int totalCodewords, int checkCodewords, int codewordBits);

// Largest accepted chanceOfRandomAcceptance.
constexpr double kMaxChanceOfRandomAcceptance = 1e-6;

// The whole rule for one data read of an extra pass.
bool passesVerificationMargin(const DataReadReport& report);

}  // namespace Barcode
}  // namespace AztecCore
