// SPDX-License-Identifier: Apache-2.0
#include "core/pipeline/RuneFrame.h"

#include <algorithm>
#include <memory>

#include "core/image/GrayBuf.h"
#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/passes/light_on_dark/LightFrame.h"
#include "core/passes/light_on_dark/LightPasses.h"

namespace AztecCore {
namespace Barcode {
namespace {

// A frame no larger than this holds little more than one symbol; its rune
// may have modules too small for the bullseye evidence (under 2.5 px).
constexpr int kSymbolSizedFrame = 512;
constexpr unsigned int kLight = 255;

// The rune search on an image of its own whose (0, 0) is the frame's (dx, dy).
RuneReading readOn(Image::GrayBuf& image, int dx, int dy) {
    BarCodeReader onImage;
    onImage.borrowGray(&image);
    RuneReading rune = readRune(onImage);
    onImage.releaseGray();
    if (rune.found) rune.record.moveBy(dx, dy);
    return rune;
}

// The frame in the middle of a light one twice its size.
std::unique_ptr<Image::GrayBuf> padded(const Image::GrayBuf& frame) {
    const int w = frame.getWidth(), h = frame.getHeight(), pad = std::max(w, h) / 2;
    auto out = std::make_unique<Image::GrayBuf>();
    out->setSize(w + 2 * pad, h + 2 * pad);
    out->clear(kLight);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out->set(x + pad, y + pad, frame.get(x, y));
    return out;
}

}  // namespace

RuneReading readFrameRune(BarCodeReader& engine) {
    RuneReading rune = readRune(engine);
    if (rune.found || !engine.frame() || !engine.frame()->isValid()) return rune;
    const Image::GrayBuf& frame = *engine.frame();
    if (std::max(frame.getWidth(), frame.getHeight()) <= kSymbolSizedFrame) {
        const int pad = std::max(frame.getWidth(), frame.getHeight()) / 2;
        rune = readOn(*padded(frame), -pad, -pad);
        if (rune.found) return rune;
    }
    // bullseyes whose surroundings the frame edge cuts short, on the light
    // passes' crop (light past the edge)
    LightFrameOptions bullseyeOnly;
    bullseyeOnly.bullseyeOnly = true;  // a rune is its bullseye and ring alone
    for (const BullseyeCandidate& c : BullseyeEvidence::find(frame, LightPasses::maxCandidates())) {
        if (c.lightCentre || !LightFrame::bullseyeReachesEdge(frame, c)) continue;
        const std::unique_ptr<Image::GrayBuf> crop = LightFrame::make(frame, c, bullseyeOnly);
        rune = readOn(*crop, c.x - crop->getWidth() / 2, c.y - crop->getHeight() / 2);
        if (rune.found) return rune;
    }
    return RuneReading();
}

}  // namespace Barcode
}  // namespace AztecCore
