// SPDX-License-Identifier: Apache-2.0
// A bullseye seen steeply, measured by rays from its centre. On a page
// tilted 50-60 degrees the bullseye is a thin parallelogram, its modules
// 3 px one way and 5 the other, and its rings merge in the ring fills of
// the centre stage. Every ray from the centre still crosses the inner
// rings in order (dark centre, light, dark, light, dark: common to compact
// and full-range symbols), so the fourth crossing of each ray lies on the
// square 3.5 modules out; lines fitted through those points, side by side,
// give its four corners and so a plane mapping of the bullseye.
#pragma once

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {

// The mapping of module coordinates (0, 0 at the centre module; corners
// clockwise in the image from the first) to the image, for a bullseye
// whose centre module holds `centre` (dark on light), with rings reaching
// at most `maxRadiusPx` from it. False where the rays do not show the
// rings (too few rays cross four rings in order) or the corners do not
// form a convex quadrilateral.
bool bullseyeFromRays(const Image::GrayBuf& gray, Math::PointF centre, double maxRadiusPx,
                      Math::Transformation& mapping);

}  // namespace Barcode
}  // namespace AztecCore
