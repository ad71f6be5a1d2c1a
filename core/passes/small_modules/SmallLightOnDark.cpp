// SPDX-License-Identifier: Apache-2.0
#include "core/passes/small_modules/SmallLightOnDark.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/locate/BarCodeReader.h"
#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/blur/BullseyeFit.h"
#include "core/passes/light_on_dark/LightFrame.h"
#include "core/passes/small_modules/SmallBullseye.h"

namespace AztecCore {
namespace Barcode {
namespace {

// half the small-module pass's reach: a symbol aimed at lies within it,
// and frames without a symbol cost half as much (most of it the centre
// refinement of the candidates texture gives)
constexpr int centreReach = 24;
constexpr int maxCandidates = 4;
// the search's rows reach its seven runs and moving mean beyond the centre's reach
constexpr int windowPad = 30;
// the blurred-symbol read's own threshold for the bullseye fit
constexpr double minCorrelation = 0.75;

// The frame's pixels within `half` px of `centre` in x and y, inverted;
// `origin` receives the frame position of the window's pixel (0, 0).
std::unique_ptr<Image::GrayBuf> invertedWindow(const Image::GrayBuf& frame, Math::PointI centre, int half,
                                               Math::PointI& origin) {
    const int x0 = std::max(0, centre.x - half), y0 = std::max(0, centre.y - half);
    const int x1 = std::min(frame.getWidth(), centre.x + half + 1), y1 = std::min(frame.getHeight(), centre.y + half + 1);
    origin = Math::PointI(x0, y0);
    auto out = std::make_unique<Image::GrayBuf>();
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return out;
    out->setSize(w, h);
    const Image::Channel32& plane = *frame.channel;
    const long long stride = plane.getStride();
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = plane.runPointer((y0 + y) * stride + x0, w);
        uint8_t* row = out->channel->runPointer(static_cast<long long>(y) * w, w);
        for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(255 - in[x]);
    }
    return out;
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readSmallLightOnDarkSymbol(const Image::GrayBuf& frame, BarCode& record,
                                                                       DecodeBudget* budget) {
    if (!frame.isValid()) return nullptr;
    const Math::PointI centre(frame.getWidth() / 2, frame.getHeight() / 2);
    Math::PointI origin;
    const auto window = invertedWindow(frame, centre, centreReach + windowPad, origin);
    if (!window->isValid()) return nullptr;
    const Math::PointI around(centre.x - origin.x, centre.y - origin.y);
    for (const SmallBullseyeCandidate& c : findSmallBullseyes(*window, around, centreReach, maxCandidates)) {
        // a row meets the rings of a turned symbol wider than its modules
        const double maxModulePx = 1.1 * c.ringPx + 0.3;
        // the bullseye's fit on the window first, where it is as on the crop:
        // most candidates of frames without a symbol stop here, before a
        // crop of the largest symbol is made
        BullseyeMapping fit;
        if (!fitBullseye(*window, c.centre, std::max(2.0, maxModulePx), fit) || fit.correlation < minCorrelation)
            continue;
        BullseyeCandidate at;
        at.x = static_cast<int>(std::floor(c.centre.x)) + origin.x;
        at.y = static_cast<int>(std::floor(c.centre.y)) + origin.y;
        at.ringWidth = c.ringPx;
        at.lightCentre = true;
        LightFrameOptions options;
        options.invert = true;
        auto crop = LightFrame::make(frame, at, options);
        // the crop's centre pixel is the candidate's pixel
        const Math::PointF inCrop(c.centre.x + origin.x - (at.x - crop->getWidth() / 2),
                                  c.centre.y + origin.y - (at.y - crop->getHeight() / 2));
        BarCodeReader engine;
        engine.borrowGray(crop.get());
        auto bytes = readBlurredSymbolAt(engine, inCrop, maxModulePx, record, budget);
        engine.releaseGray();
        if (bytes) {
            LightFrame::moveIntoFrame(record, at, *crop);
            return bytes;
        }
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
