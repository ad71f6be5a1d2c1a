// SPDX-License-Identifier: Apache-2.0
// Gray level between pixel centres, for stages that sample a symbol at
// fractional positions.
#pragma once

#include <algorithm>
#include <cmath>

namespace AztecCore {
namespace Image {

// Bilinear gray level at an image point (pixel x covers [x, x + 1)); points
// outside the image take the nearest border pixel, a point that is not
// finite reads as light. `gray` is anything with get(x, y) over a W x H image.
template <class Gray>
double bilinearSample(const Gray& gray, int W, int H, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 255.0;
    const double fx = std::clamp(x - 0.5, 0.0, W - 1.0), fy = std::clamp(y - 0.5, 0.0, H - 1.0);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
    const double wx = fx - x0, wy = fy - y0;
    const double top = (1 - wx) * gray.get(x0, y0) + wx * gray.get(x1, y0);
    const double bottom = (1 - wx) * gray.get(x0, y1) + wx * gray.get(x1, y1);
    return (1 - wy) * top + wy * bottom;
}

}  // namespace Image
}  // namespace AztecCore
