// SPDX-License-Identifier: Apache-2.0
// Passes that run after the first and second pass read nothing: symbols in
// light on dark, and symbols touching the frame edge without a quiet zone.
// They start only from evidence of a bullseye (BullseyeEvidence), read a
// crop prepared for the case (LightFrame) with the earlier passes, and
// accept data only with a verification margin beyond what the correction
// itself demands.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

struct LightReading {
    std::unique_ptr<std::vector<unsigned char>> bytes;  // null when nothing was read
    BarCode record;                                     // the symbol read
    bool inverted = false;                              // read as light on dark
};

class LightPasses {
public:
    // `frame` is borrowed; it should be a copy private to the caller's thread
    // (its row selection is used).
    static LightReading read(const Image::GrayBuf& frame);
    // The same from the bullseye evidence of that frame, found beforehand
    // (BullseyeEvidence::find with maxCandidates()); with `readerInit`, data
    // that does not read is read once more as reader initialisation.
    static LightReading read(const Image::GrayBuf& frame, const std::vector<BullseyeCandidate>& evidence,
                             bool readerInit = false);
    static int maxCandidates();
};

}  // namespace Barcode
}  // namespace AztecCore
