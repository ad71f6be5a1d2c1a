// SPDX-License-Identifier: Apache-2.0
#include "core/passes/uneven_light/LocalThresholdPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/locate/BarCodeReader.h"
#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/light_on_dark/CropSearch.h"
#include "core/passes/light_on_dark/LightFrame.h"
#include "core/passes/uneven_light/LocalContrast.h"

namespace AztecCore {
namespace Barcode {
namespace {

// The window of the local light, in rings (about modules): wide enough to
// hold dark and light wherever the bullseye is, narrow enough to follow a
// highlight's rim.
constexpr double windowRadiusInRings = 1.5;
constexpr int minRadius = 3, maxRadius = 160;
// The evidence's ring width is about a module; the fit of the bullseye
// tries modules up to this many of them.
constexpr double maxModuleInRings = 2.0;
// A highlight over the bullseye hides it from the evidence on the frame as
// it is; the evidence is then looked for once more on a flattened window
// around the frame centre, where the earlier passes looked for a symbol:
// their start points lie up to 48 px from it, and the evidence needs about
// 70 px around a bullseye of 10 px rings.
constexpr int centreReach = 120;
// The looks, in turn, each only after the one before read nothing. Where a
// highlight's rim crosses the bullseye, the rings keep their contrast only
// on the logarithm of the darkness, and only in windows of one to two
// modules: a small one for modules of 3-7 px, and for larger ones the same
// on the window at half resolution (a quarter of the cost).
struct CentreLook {
    int radius;  // of the flattening, in pixels of the (reduced) window
    LocalLight light;
    int reduction;  // pixels of the frame per pixel of the window, along each axis
};
constexpr CentreLook centreLooks[] = {
    {8, LocalLight::Linear, 1}, {6, LocalLight::Highlight, 1}, {8, LocalLight::Highlight, 2}};
// Rings much wider than a look's window cannot show in it: what looks like
// them is the flattening's own pattern on smooth shading.
constexpr double maxRingInRadii = 1.5;

int windowRadius(const BullseyeCandidate& c) {
    return std::clamp(static_cast<int>(std::lround(windowRadiusInRings * c.ringWidth)), minRadius, maxRadius);
}

// The image at half its width and height, each pixel the rounded mean of
// two by two (an odd last row or column is dropped).
void halve(Image::GrayBuf& image) {
    const int w = image.getWidth() / 2, h = image.getHeight() / 2;
    std::vector<unsigned char> half(static_cast<size_t>(w) * static_cast<size_t>(h));
    const Image::Channel32& plane = *image.channel;
    const long long stride = plane.getStride();
    for (int y = 0; y < h; ++y) {
        const uint8_t* a = plane.runPointer(2 * y * stride, 2 * w);
        const uint8_t* b = plane.runPointer((2 * y + 1) * stride, 2 * w);
        for (int x = 0; x < w; ++x)
            half[static_cast<size_t>(y) * w + x] =
                static_cast<unsigned char>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) / 4);
    }
    image.assign(half, w, h);
}

std::vector<BullseyeCandidate> centreEvidence(const Image::GrayBuf& frame, const CentreLook& look) {
    const int W = frame.getWidth(), H = frame.getHeight();
    const int x0 = std::max(0, W / 2 - centreReach), y0 = std::max(0, H / 2 - centreReach);
    const int x1 = std::min(W, W / 2 + centreReach + 1), y1 = std::min(H, H / 2 + centreReach + 1);
    const Image::Channel32& plane = *frame.channel;
    Image::GrayBuf window(plane.runPointer(static_cast<long long>(y0) * plane.getStride() + x0, x1 - x0), x1 - x0,
                          y1 - y0, plane.getStride());
    if (look.reduction == 2) halve(window);
    flattenLocalContrast(window, look.radius, look.light);
    std::vector<BullseyeCandidate> found;
    const int k = look.reduction;
    for (BullseyeCandidate c : BullseyeEvidence::find(window, LightPasses::maxCandidates())) {
        if (c.ringWidth > maxRingInRadii * look.radius) continue;
        // the centre of the window pixel in the frame
        c.x = x0 + k * c.x + k / 2;
        c.y = y0 + k * c.y + k / 2;
        c.ringWidth *= k;
        found.push_back(c);
    }
    return found;
}

bool sameBullseye(const BullseyeCandidate& a, const BullseyeCandidate& b) {
    return a.lightCentre == b.lightCentre && std::abs(a.x - b.x) <= 2 * a.ringWidth && std::abs(a.y - b.y) <= 2 * a.ringWidth;
}

// The crop around `c`, flattened where it lies inside the frame (the
// padding beyond the frame stays light); for the ring check only as far as
// it looks.
std::unique_ptr<Image::GrayBuf> flatCrop(const Image::GrayBuf& frame, const BullseyeCandidate& c, bool ringCheck,
                                         LocalLight light) {
    LightFrameOptions o;
    o.invert = c.lightCentre;
    o.bullseyeOnly = ringCheck;
    auto crop = LightFrame::make(frame, c, o);
    const int side = crop->getWidth(), h = side / 2, radius = windowRadius(c);
    const int reach = ringCheck ? ringCheckReach(side) + 2 * radius : h;
    const int x0 = std::max(h - reach, h - c.x), y0 = std::max(h - reach, h - c.y);
    const int x1 = std::min(h + reach + 1, h + frame.getWidth() - c.x);
    const int y1 = std::min(h + reach + 1, h + frame.getHeight() - c.y);
    flattenLocalContrast(*crop, radius, x0, y0, x1, y1, light);
    return crop;
}

// Where a highlight's rim crosses the bullseye steeply, the flattening
// leaves a gap in a dark ring there, and the fill of the light ring inside
// it leaks into the modules beyond, so that its corners are wrong: the
// bullseye fitted on the gray levels of the rings as a whole stands on the
// parts that are intact.
bool fittedRingInCrop(Image::GrayBuf& crop, const BullseyeCandidate& c, BarCode& ringRead) {
    BarCodeReader engine;
    engine.borrowGray(&crop);
    return fittedRingReads(engine, maxModuleInRings * c.ringWidth, &ringRead);
}

// The mode message on a flattened crop of the bullseye alone, let go of
// before the crop of the whole symbol is made.
bool ringReadsAround(const Image::GrayBuf& frame, const BullseyeCandidate& c, LocalLight light, BarCode& ringRead) {
    const std::unique_ptr<Image::GrayBuf> ring = flatCrop(frame, c, true, light);
    return ringReadsInCrop(*ring, &ringRead) || fittedRingInCrop(*ring, c, ringRead);
}

std::unique_ptr<std::vector<unsigned char>> readFittedCrop(Image::GrayBuf& crop, BarCode& out, DecodeBudget* budget) {
    BarCodeReader engine;
    engine.borrowGray(&crop);
    BarCode record;
    auto bytes = readBlurredSymbol(engine, record, budget);
    if (bytes) out = record;
    return bytes;
}

}  // namespace

LightReading LocalThresholdPasses::read(const Image::GrayBuf& frame) {
    return read(frame, BullseyeEvidence::find(frame, LightPasses::maxCandidates()));
}

LightReading LocalThresholdPasses::read(const Image::GrayBuf& frame, const std::vector<BullseyeCandidate>& evidence,
                                        DecodeBudget* budget) {
    LightReading reading;
    if (!frame.isValid()) return reading;
    std::vector<BullseyeCandidate> tried;
    const auto tryCandidate = [&](const BullseyeCandidate& c) {
        for (const BullseyeCandidate& t : tried)
            if (sameBullseye(t, c)) return false;
        tried.push_back(c);
        // a mode message first, on a crop of the bullseye alone, then the
        // whole symbol; even light first, as most frames have it. Under a
        // highlight the ring may read on even light while data modules in
        // the highlight do not.
        for (const LocalLight light : {LocalLight::Linear, LocalLight::Highlight}) {
            BarCode ringRead;
            if (!ringReadsAround(frame, c, light, ringRead)) continue;
            // the whole symbol's crop costs more than its reads: none for a
            // symbol whose reads the budget refuses (its data failed before)
            if (budget && !budget->allows(ringRead)) continue;
            const std::unique_ptr<Image::GrayBuf> crop = flatCrop(frame, c, false, light);
            reading.bytes = readCropVerified(*crop, reading.record, budget);
            if (!reading.bytes) reading.bytes = readFittedCrop(*crop, reading.record, budget);
            if (reading.bytes) {
                LightFrame::moveIntoFrame(reading.record, c, *crop);
                break;
            }
        }
        if (!reading.bytes) return false;
        reading.inverted = c.lightCentre;
        return true;
    };
    for (const BullseyeCandidate& c : evidence)
        if (tryCandidate(c)) return reading;
    for (const CentreLook& look : centreLooks)
        for (const BullseyeCandidate& c : centreEvidence(frame, look))
            if (tryCandidate(c)) return reading;
    return reading;
}

}  // namespace Barcode
}  // namespace AztecCore
