// SPDX-License-Identifier: Apache-2.0
// Bullseye-like ring structures anywhere in a frame, found in one pass over
// a reduced image: rows whose runs alternate light and dark seven times with
// about equal lengths (the rings through a bullseye's centre), confirmed by
// the column through the middle run. Cheap enough for every empty frame.
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

struct RingCandidate {
    Math::PointI centre;  // frame pixels
    int rows = 0;         // reduced rows that showed the rings, weighed by the diagonals
                          // that also did: more is likelier
    bool lightCentre = false;  // the rings of a light symbol on dark (the centre module light)
};

// At most `limit` candidates, likeliest first.
std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit);
// The same on the frame reduced by `reduction` (1 to 16) in both directions,
// for rings finer than the default reduction keeps apart.
std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit, int reduction);
// The same, with `lightToo` the rings of light symbols on dark as well, in
// the one scan (both kinds count against the limit and the line checks).
std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit, int reduction, bool lightToo);

}  // namespace Barcode
}  // namespace AztecCore
