// SPDX-License-Identifier: Apache-2.0
// The two verification policies, and the strict rule per pass.
//
// Standard: what recognize, recognizeRawData and the camera and photograph
// calls have always accepted. The first pass and the photograph path take
// any decode Reed-Solomon corrects, up to its full capacity; the passes
// beyond the first apply the verification margin (VerificationMargin.h).
//
// Strict: a decode counts only where a wrong one passing is negligible for
// the data reads its pass may make on one frame or photograph. A word
// damaged beyond what the correction can take lands within c corrections
// of another codeword about as often as a random word does, so for a
// decode of c corrections, all of:
// - K >= 2 and a well-formed bit stream (as the margin has it);
// - attempts x chanceOfRandomAcceptance(c, n, K, B) <= 1e-6, with the
//   attempts of its pass:
//     first camera pass              1  (one grid per frame)
//     reader-initialisation re-read  1  (the same grid, its flag taken out)
//     photograph path                kPhotoAttempts (the direct read and
//                                    every enlargement of every candidate)
//     passes beyond the first        their margin, unchanged: at most
//                                    (K - 2) / 2 corrections and 1e-6 per
//                                    attempt, within their budgets
// A symbol with K = 0 or 1 never reads. A clean symbol (c = 0) reads where
// its B K check bits make 2^-(B K) small enough: on the camera from 20
// bits (K >= 4 with 6-bit codewords, 3 with 8-bit, 2 with 10- and 12-bit),
// in a photograph from 29. At zint's default level every symbol of 8-bit
// codewords or more may take its full capacity on both paths; the 6-bit
// ones (1 and 2 layers) one to two corrections less.
#pragma once

#include "core/decoder/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {

enum class VerificationPolicy { Standard, Strict };

// Data reads one photograph may make: up to five candidate positions, each
// read directly and then at up to 61 enlargements.
constexpr long long kPhotoAttempts = 5 * (1 + 61);

// The most corrections the strict rule accepts for a symbol of
// `totalCodewords` codewords of `codewordBits` bits, `checkCodewords` of
// them check codewords, in a pass of `attempts` data reads; -1 where not
// even a clean read is accepted.
int strictCorrectionLimit(int totalCodewords, int checkCodewords, int codewordBits, long long attempts);
// The same for the symbol `record` describes.
int strictCorrectionLimit(const BarCode& record, long long attempts);

// The strict rule for a decode of a pass that makes up to `attempts` data
// reads (at least 1).
bool passesStrictRule(const DataReadReport& report, long long attempts);

}  // namespace Barcode
}  // namespace AztecCore
