// SPDX-License-Identifier: Apache-2.0
// A bullseye drawn alone into a 640 x 480 frame, for the location tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/common/Constants.h"
#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"

namespace drawn_bullseye {

using AztecCore::Common::kPi;

// Gray 220 with dark modules at 30, 10 pixels per module, centred on the
// point (320, 240) between pixels and turned clockwise by `angle` degrees.
// Unturned, module (mx, my) covers x 315 + 10 mx .. 324 + 10 mx and
// y 235 + 10 my .. 244 + 10 my; it is dark when max(|mx|, |my|) is even and
// at most `rings` (6 full-range, 4 compact).
inline std::shared_ptr<AztecCore::Image::GrayBuf> bullseyeFrame(int rings, double angle) {
    auto g = std::make_shared<AztecCore::Image::GrayBuf>();
    g->setSize(640, 480);
    const double c = std::cos(angle * kPi / 180.0), s = std::sin(angle * kPi / 180.0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double X = x + 0.5 - 320.0, Y = y + 0.5 - 240.0;
            const int mx = static_cast<int>(std::floor((X * c + Y * s) / 10.0 + 0.5));
            const int my = static_cast<int>(std::floor((-X * s + Y * c) / 10.0 + 0.5));
            const int ring = std::max(std::abs(mx), std::abs(my));
            g->set(x, y, ring % 2 == 0 && ring <= rings ? 30 : 220);
        }
    return g;
}

// Pixel position (index space, pixel centres at integers) of the module
// point (u, v) of a bullseyeFrame.
inline AztecCore::Math::PointF modulePoint(double u, double v, double angle) {
    const double c = std::cos(angle * kPi / 180.0), s = std::sin(angle * kPi / 180.0);
    return AztecCore::Math::PointF(320.0 + 10.0 * (u * c - v * s) - 0.5, 240.0 + 10.0 * (u * s + v * c) - 0.5);
}

}  // namespace drawn_bullseye
