// SPDX-License-Identifier: Apache-2.0
// Where the bullseye stage looks for a symbol: the frame centre, then two
// rings of points 24 and 48 pixels away from it.
//
//   ring 1 (i = 1), offsets in units of 24 px, in the order tried:
//
//   first pass (around)                        second pass (everyPointAround)
//      1,5 . 2 .  x    the corners (+i, -i)       1 2 3    every point once,
//      6   c   8       and (-i, +i) are never     8 c 4    clockwise from the
//      x   4 . 3,7     tried, (-i, -i) and        7 6 5    top-left corner
//                      (+i, +i) twice
#pragma once

#include <array>

#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class BullsEyeStartPoints {
public:
    static constexpr int count = 25;
    static constexpr int step = 24;  // pixels between neighbouring points

    // The 25 start points of the first pass around `centre`, in the order tried.
    static std::array<Math::PointI, count> around(Math::PointI centre);
    // The 25 points of the second pass: the centre, then each ring clockwise
    // from its top-left corner.
    static std::array<Math::PointI, count> everyPointAround(Math::PointI centre);
};

}  // namespace Barcode
}  // namespace AztecCore
