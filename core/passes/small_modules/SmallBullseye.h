// SPDX-License-Identifier: Apache-2.0
// Bullseyes of small modules (about 1.5 to 4 px) near a point of the frame,
// where the centre stage's fills merge the thin rings with the data around
// them. Every row and column of a window is classed against a short moving
// mean, and a bullseye shows as nine runs of about equal width (its dark
// centre and four rings on each side) on a row and on the column through
// their middle. Only candidates: the caller confirms each on gray levels.
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

struct SmallBullseyeCandidate {
    Math::PointF centre;  // image point of the centre module's centre (pixel x covers [x, x + 1))
    double ringPx = 0;    // mean ring width along the row and the column, pixels
    int hits = 0;         // rows that found it
    double asymmetry = 1; // of the gray levels about the centre: 0 symmetric, about 1 unrelated
};

// At most `limit` dark-centred candidates whose centre lies within `reach`
// px of `around` in x and y, each centre moved to where the gray levels
// around it are most nearly point-symmetric (as a bullseye's are at any
// turn), the most symmetric first. Empty for an invalid frame.
std::vector<SmallBullseyeCandidate> findSmallBullseyes(const Image::GrayBuf& gray, Math::PointI around, int reach,
                                                       int limit);

// The same anywhere in the frame: the `refine` candidates of most hits
// refined, the `limit` most symmetric of them returned. Rows are searched a
// band at a time, each band within its own bounds of hits and checks, so a
// frame costs at most a fixed amount per row.
std::vector<SmallBullseyeCandidate> findSmallBullseyesInFrame(const Image::GrayBuf& gray, int limit, int refine);

}  // namespace Barcode
}  // namespace AztecCore
