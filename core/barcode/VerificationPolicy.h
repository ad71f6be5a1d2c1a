// SPDX-License-Identifier: Apache-2.0
// The two verification policies, and the strict rule per pass.
//
// Standard: what recognize, recognizeRawData and the camera and photograph
// calls have always accepted. The first pass and the photograph path take
// any decode Reed-Solomon corrects, up to its full capacity; the passes
// beyond the first apply the verification margin (VerificationMargin.h).
//
// Strict: a decode counts only where a wrong one passing is negligible for
// the data reads its pass may make on one frame or photograph:
// - it passes the verification margin (K >= 2, at most (K - 2) / 2
//   corrections, a well-formed bit stream), and
// - attempts x chanceOfRandomAcceptance <= kMaxChanceOfRandomAcceptance,
//   with the attempts of its pass:
//     first camera pass            1    (one grid per frame)
//     reader-initialisation re-read 1   (the same grid, its flag taken out)
//     photograph path              kPhotoAttempts (every direct read and
//                                  enlargement of every candidate)
//     passes beyond the first      1 per attempt, as standard has them
//                                  (their budgets bound the attempts)
// So a symbol with K = 0 or 1 never reads; a clean symbol (no correction)
// reads where B * K bits of check make it safe: 2^-(B K) <= 1e-6 / attempts,
// on the camera K >= 4 with 6-bit codewords, K >= 3 with 8-bit and K >= 2
// with 10- and 12-bit ones.
#pragma once

#include "core/barcode/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {

enum class VerificationPolicy { Standard, Strict };

// Data reads one photograph may make: up to five candidate positions, each
// read directly and then at up to 61 enlargements.
constexpr long long kPhotoAttempts = 5 * (1 + 61);

// The strict rule for a decode of a pass that makes up to `attempts` data
// reads (at least 1).
bool passesStrictRule(const DataReadReport& report, long long attempts);

// The most corrections the strict rule may accept for a symbol of
// `checkCodewords` check codewords: reads given this as their limit fail
// sooner where they would be refused anyway.
inline int strictCorrectionLimit(int checkCodewords) { return correctionsWithinMargin(checkCodewords); }

}  // namespace Barcode
}  // namespace AztecCore
