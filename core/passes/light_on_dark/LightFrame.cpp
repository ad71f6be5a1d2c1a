// SPDX-License-Identifier: Apache-2.0
#include "core/passes/light_on_dark/LightFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace AztecCore {
namespace Barcode {
namespace {

// The largest symbol is 151 modules across; a ring width is a module or a
// little more (rotation), so this covers it whole with its quiet zone.
constexpr double reachInRings = 80.0;
// The centre window of the bullseye search is a sixth of the frame: at
// least this many rings across it.
constexpr double minHalfInRings = 26.0;
constexpr int light = 255;
// modules a symbol touching the frame edge may lose past it and still read,
// and the quiet zone beyond a symbol
constexpr double lostRings = 2.0, quietRings = 4.0;

// The largest symbol's reach around c, or less where the frame ends sooner.
int symbolHalfSide(const Image::GrayBuf& frame, const BullseyeCandidate& c) {
    const int W = frame.getWidth(), H = frame.getHeight();
    const int farthest = std::max({c.x, W - 1 - c.x, c.y, H - 1 - c.y});
    const double wanted = std::min(reachInRings * c.ringWidth, static_cast<double>(farthest) + 4 * c.ringWidth);
    return static_cast<int>(std::ceil(std::max(wanted, minHalfInRings * c.ringWidth)));
}

// The crop's half side: the reach of the largest symbol that fits in the
// frame around c. Its half side is at most the distance to the nearest edge
// (and the modules it may lose there); rotation takes its corners a factor
// sqrt(2) farther and perspective one side up to a further 1.4, beyond which
// the crop would hold only the frame's far parts and padding.
int cropHalfSide(const Image::GrayBuf& frame, const BullseyeCandidate& c, bool bullseyeOnly) {
    if (bullseyeOnly) return static_cast<int>(std::ceil(minHalfInRings * c.ringWidth));
    const int W = frame.getWidth(), H = frame.getHeight();
    const int nearest = std::max(0, std::min({c.x, W - 1 - c.x, c.y, H - 1 - c.y}));
    const double fits = 2 * (nearest + lostRings * c.ringWidth) + quietRings * c.ringWidth;
    const int h = symbolHalfSide(frame, c);
    return fits < h ? static_cast<int>(std::ceil(std::max(fits, minHalfInRings * c.ringWidth))) : h;
}

}  // namespace

bool LightFrame::touchesEdge(const Image::GrayBuf& frame, const BullseyeCandidate& c) {
    const int h = symbolHalfSide(frame, c), W = frame.getWidth(), H = frame.getHeight();
    const int band = std::max(1, static_cast<int>(std::lround(2 * c.ringWidth)));
    const int minDark = std::max(1, static_cast<int>(0.7 * c.ringWidth));  // a module's worth
    // dark runs along the lines 0 .. band px inside one edge, over the crop's span
    const auto darkNear = [&](bool horizontal, bool far) {
        const int length = horizontal ? W : H, depth = horizontal ? H : W;
        const int centre = horizontal ? c.x : c.y;
        const int from = std::max(0, centre - h), to = std::min(length, centre + h + 1);
        for (int d = 0; d < std::min(band, depth); d += std::max(1, band / 4)) {
            const int line = far ? depth - 1 - d : d;
            int run = 0;
            for (int i = from; i < to; ++i) {
                const int v = static_cast<int>(horizontal ? frame.get(i, line) : frame.get(line, i));
                run = v < c.level ? run + 1 : 0;
                if (run >= minDark) return true;
            }
        }
        return false;
    };
    return (c.y - h < 0 && darkNear(true, false)) || (c.y + h >= H && darkNear(true, true)) ||
           (c.x - h < 0 && darkNear(false, false)) || (c.x + h >= W && darkNear(false, true));
}

bool LightFrame::bullseyeReachesEdge(const Image::GrayBuf& frame, const BullseyeCandidate& c) {
    const int h = cropHalfSide(frame, c, true);
    return c.x - h < 0 || c.y - h < 0 || c.x + h >= frame.getWidth() || c.y + h >= frame.getHeight();
}

std::unique_ptr<Image::GrayBuf> LightFrame::make(const Image::GrayBuf& frame, const BullseyeCandidate& c,
                                                 const LightFrameOptions& options) {
    const int h = cropHalfSide(frame, c, options.bullseyeOnly), side = 2 * h + 1;
    // the part of the crop inside the frame
    const int x0 = std::max(0, c.x - h), y0 = std::max(0, c.y - h);
    const int x1 = std::min(frame.getWidth(), c.x + h + 1), y1 = std::min(frame.getHeight(), c.y + h + 1);
    const int w = x1 - x0, ht = y1 - y0;
    auto out = std::make_unique<Image::GrayBuf>();
    out->setSize(side, side);
    out->clear(light);
    const int ox = x0 - (c.x - h), oy = y0 - (c.y - h);
    // const: a borrowed frame is read in place, not copied
    const Image::Channel32& plane = *frame.channel;
    const long long stride = plane.getStride();
    for (int y = 0; w > 0 && y < ht; ++y) {
        const uint8_t* in = plane.runPointer((y0 + y) * stride + x0, w);
        uint8_t* row = out->channel->runPointer(static_cast<long long>(oy + y) * side + ox, w);
        if (options.invert)
            for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(255 - in[x]);
        else
            std::copy(in, in + w, row);
    }
    return out;
}

}  // namespace Barcode
}  // namespace AztecCore
