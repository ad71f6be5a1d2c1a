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
//     photograph path                1, 4 and 13 for its first three new
//                                    data words, 454 for each later one
//                                    (PhotoDataReads)
//     passes beyond the first        their margin, unchanged: at most
//                                    (K - 2) / 2 corrections and 1e-6 per
//                                    attempt, within their budgets
// A symbol with K = 0 or 1 never reads. A clean symbol (c = 0) reads where
// its B K check bits make 2^-(B K) small enough: on the camera from 20
// bits (K >= 4 with 6-bit codewords, 3 with 8-bit, 2 with 10- and 12-bit),
// in a photograph as on the camera for its first word, from 22 and 24 bits
// for the second and third, from 29 for the later ones. At zint's default level every symbol of 8-bit codewords or
// more may take its full capacity on both paths; the 6-bit ones (1 and 2
// layers) one to two corrections less on the camera, and in a photograph
// from its second new word on.
#pragma once

#include <climits>

#include "core/decoder/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {

enum class VerificationPolicy { Standard, Strict };

// The photograph path's data reads under strict. Its search reads one
// candidate directly and then each of up to five candidates' crops at up to
// 61 enlargements, and stops at the first read: kPhotoDataReads at most.
// Most enlargements sample a word another one sampled, and a word whose
// correction failed before is not corrected again (FailedDataReads), so the
// new words are what can go wrong. The first counts as one attempt, as the
// camera's first pass does, the second as 4 and the third as 13: the direct
// read and the first enlargements that find the symbol are where it reads
// if at all, clean ones from 20, 22 and 24 check bits. The later ones share
// what is left, 454 each, where a compact 2-layer symbol at the default
// level (K = 13) still takes 5 of its 6 corrections: 1 + 1 / 4 + 1 / 13 +
// 303 / 454 < 2, at most 2 x 1e-6 per photograph. Were the search ever to
// make more reads, the j-th word beyond them counts as j (j - 1), which adds
// at most 1 / 306 and keeps the sum below 2. A word the rule could not
// accept even clean spends nothing.
constexpr int kPhotoDataReads = 1 + 5 * 61;

class PhotoDataReads {
public:
    // The attempts the next new word is judged as.
    long long nextAttempts() const;
    // Counts a read whose correction ran (DataReadReport::correctionRan),
    // where its rule could accept anything.
    void counted() {
        if (words < INT_MAX) ++words;
    }
    int count() const { return words; }

private:
    int words = 0;
};

// The attempts the `word`-th new word of a photograph (from 1) is judged as.
long long photoWordAttempts(int word);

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
