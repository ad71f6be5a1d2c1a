// SPDX-License-Identifier: Apache-2.0
// Cheap evidence of a bullseye for the passes that run after the earlier
// ones read nothing: rows of the frame are scanned for seven runs of about
// equal width around a centre run (the inner rings of a compact or
// full-range bullseye, in either polarity), and each hit is confirmed by the
// column through it. Thresholds follow a moving mean along the scan line, so
// shadows and faint symbols give evidence too.
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

struct BullseyeCandidate {
    int x = 0, y = 0;         // centre pixel
    double ringWidth = 0;     // mean run width along the row and the column, pixels
    bool lightCentre = false; // light on dark: the centre module is light
    int level = 0;            // gray level halfway between the rings' dark and light
    int hits = 0;             // scan lines that found it
};

class BullseyeEvidence {
public:
    // At most `maxCandidates`, most hits first. Empty for an invalid frame.
    static std::vector<BullseyeCandidate> find(const Image::GrayBuf& frame, int maxCandidates);
};

}  // namespace Barcode
}  // namespace AztecCore
