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
};

// At most `limit` candidates, likeliest first.
std::vector<RingCandidate> findRingCandidates(const Image::GrayBuf& gray, int limit);

}  // namespace Barcode
}  // namespace AztecCore
