// SPDX-License-Identifier: Apache-2.0
// Constants more than one file needs, in one place.
//
// The contrast floors are gray levels (0..255): how far apart the light and
// the dark of one measurement must be before it counts. They differ on
// purpose, as the measurements do: a mean over smoothed or reduced pixels
// is quieter than the range of single samples, and a faint symbol keeps
// only about 20 levels between its rings.
#pragma once

namespace AztecCore {
namespace Common {

constexpr double kPi = 3.14159265358979323846;

// Range of the mode-ring samples of a rune, single pixels.
constexpr int kRuneRingContrast = 16;
// Each half of the phase filter's samples across a reference line, about
// the midpoint of their range.
constexpr int kReferenceLineContrast = 16;
// Ring runs of a bullseye along a frame row, for the light-on-dark and
// uneven-light evidence: low enough for faint symbols, above the noise
// between rings.
constexpr int kBullseyeRowContrast = 10;
// Ring runs of a bullseye of 2-3 px modules along a row.
constexpr int kSmallBullseyeRowContrast = 10;
// Rings of a bullseye on the reduced rows of the off-centre search, means
// of whole runs.
constexpr int kReducedRingContrast = 24;
// Light rings minus dark rings of a dotted bullseye fitted on the smoothed
// frame: dots smoothed into rings keep well over this; paper texture not.
constexpr int kDottedRingContrast = 24;

}  // namespace Common
}  // namespace AztecCore
