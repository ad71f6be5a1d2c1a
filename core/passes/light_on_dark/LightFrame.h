// SPDX-License-Identifier: Apache-2.0
// The frame as the light passes read it: a square crop centred on a
// bullseye candidate, turned dark on light when the symbol is light on
// dark, and light wherever the crop reaches past the frame, so that a
// symbol touching the frame edge lies in a quiet zone.
#pragma once

#include <memory>

#include "core/record/BarCode.h"
#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

struct LightFrameOptions {
    bool invert = false;
    // the smallest crop the bullseye search at its centre needs, instead of
    // one that holds the largest symbol: for a look at the bullseye alone
    bool bullseyeOnly = false;
};

class LightFrame {
public:
    // New crop (caller owns it); its centre pixel is the candidate's centre.
    static std::unique_ptr<Image::GrayBuf> make(const Image::GrayBuf& frame, const BullseyeCandidate& c,
                                                const LightFrameOptions& options);
    // Moves a record read on `crop`, made by make() around `c`, into the frame.
    static void moveIntoFrame(BarCode& record, const BullseyeCandidate& c, const Image::GrayBuf& crop) {
        record.moveBy(c.x - crop.getWidth() / 2, c.y - crop.getHeight() / 2);
    }
    // Whether the crop around `c` reaches past a frame edge (where it is
    // padded) that has dark pixels within two rings of it: a symbol there
    // may lack its quiet zone.
    static bool touchesEdge(const Image::GrayBuf& frame, const BullseyeCandidate& c);
    // Whether the bullseye-only crop around `c` reaches past a frame edge:
    // a bullseye there may have less room around it than the centre search
    // needs.
    static bool bullseyeReachesEdge(const Image::GrayBuf& frame, const BullseyeCandidate& c);
};

}  // namespace Barcode
}  // namespace AztecCore
