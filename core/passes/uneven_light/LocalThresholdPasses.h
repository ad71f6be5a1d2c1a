// SPDX-License-Identifier: Apache-2.0
// A pass for symbols whose light changes across them or that have little
// contrast: a shadow edge, a specular highlight over part of the bullseye,
// 20-30 gray levels between dark and light. It runs after every other pass
// read nothing, only from evidence of a bullseye (BullseyeEvidence), and
// reads a crop around it whose every pixel is set against the light around
// it (LocalContrast), so centre, corners, ring, grid and data all see a
// symbol of full and even contrast. Data counts only within the
// verification margin.
#pragma once

#include <vector>

#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/record/DecodeBudget.h"
#include "core/passes/light_on_dark/LightPasses.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

class LocalThresholdPasses {
public:
    // `frame` is borrowed; it should be a copy private to the caller's thread
    // (its row selection is used). The record of a reading is in the
    // coordinates of the pass's crop.
    static LightReading read(const Image::GrayBuf& frame);
    // The same from the bullseye evidence of that frame, found beforehand.
    // With `budget` (borrowed), data reads spend from the frame's budget.
    static LightReading read(const Image::GrayBuf& frame, const std::vector<BullseyeCandidate>& evidence,
                             DecodeBudget* budget = nullptr);
};

}  // namespace Barcode
}  // namespace AztecCore
