// SPDX-License-Identifier: Apache-2.0
#include "core/passes/light_on_dark/LightPasses.h"

#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/passes/light_on_dark/CropSearch.h"
#include "core/passes/light_on_dark/LightFrame.h"

namespace AztecCore {
namespace Barcode {
namespace {

// The overload given ready evidence walks its whole list, so this bound holds there only if the
// caller passed maxCandidates() to the find.
constexpr int candidatesRead = 3;

}  // namespace

int LightPasses::maxCandidates() { return candidatesRead; }

LightReading LightPasses::read(const Image::GrayBuf& frame) {
    return read(frame, BullseyeEvidence::find(frame, candidatesRead));
}

LightReading LightPasses::read(const Image::GrayBuf& frame, const std::vector<BullseyeCandidate>& evidence,
                               bool readerInit) {
    LightReading reading;
    if (!frame.isValid()) return reading;
    // The first candidate whose crop reads ends the loop, so the order of the evidence decides
    // which symbol is returned.
    for (const BullseyeCandidate& c : evidence) {
        // the earlier passes saw a dark-on-light symbol inside the frame as it is
        if (!c.lightCentre && !LightFrame::touchesEdge(frame, c)) continue;
        LightFrameOptions o;
        o.invert = c.lightCentre;
        auto crop = LightFrame::make(frame, c, o);
        reading.bytes = readCropVerified(*crop, reading.record, nullptr, readerInit);
        if (reading.bytes) {
            // The crop's side is odd, so half its width is the centre pixel: with side 201 and c.x
            // = 40 the record moves by 40 - 100 = -60, taking crop x 100 to frame x 40.
            LightFrame::moveIntoFrame(reading.record, c, *crop);
            reading.inverted = c.lightCentre;
            return reading;
        }
    }
    return reading;
}

}  // namespace Barcode
}  // namespace AztecCore
