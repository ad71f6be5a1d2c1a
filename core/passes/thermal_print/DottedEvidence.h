// SPDX-License-Identifier: Apache-2.0
// Evidence of a bullseye printed as dots, tolerant of the dots a print head
// leaves out: a dark spot (or, tolerant, the gap a left-out centre dot
// leaves) whose row and column through it show the rings (dark 2 and 4
// modules out on each side, light 1 and 3 out), where a dark ring may miss
// one dot on each side. Read on an image whose pixels are box
// means (the dots then are dark spots, the tint flattened).
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

struct DottedCandidate {
    double x = 0, y = 0;  // centre, pixels of the image searched
    double module = 0;    // estimated module size, pixels
    int hits = 0;         // rows that found it
};

// Candidates whose 9 x 9 modules around the centre agree with the rings,
// best first, at most `limit` of each kind.
struct DottedBullseyes {
    // The centre dot printed, one dot per side of a line allowed to be
    // missing, the module size from the nearest dots.
    std::vector<DottedCandidate> strict;
    // Also where the print head left out the centre dot; module sizes from
    // the farthest dots of the rings (a dot a little off its cell matters
    // less over a longer span), the centre placed on the column's dot, and
    // many more candidates given a first look in two dimensions.
    std::vector<DottedCandidate> tolerant;
};

// Both kinds; empty for an invalid image.
DottedBullseyes findDottedBullseyes(const Image::GrayBuf& smoothed, int limit);

}  // namespace Barcode
}  // namespace AztecCore
