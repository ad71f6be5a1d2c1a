// Evidence of a bullseye printed as dots, tolerant of the dots a print head
// leaves out: a dark spot whose row and column through it show the rings
// (dark 2 and 4 modules out on each side, light 1 and 3 out), where a dark
// ring may miss one dot on each side. Read on an image whose pixels are box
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

// At most `limit`, those whose 9 x 9 modules around the centre agree best
// with the rings first. Empty for an invalid image.
std::vector<DottedCandidate> findDottedBullseyes(const Image::GrayBuf& smoothed, int limit);

}  // namespace Barcode
}  // namespace AztecCore
