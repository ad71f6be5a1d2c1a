// Where the bullseye stage looks for a symbol: the frame centre, then two
// rings of points 24 and 48 pixels away from it.
//
//   ring 1 (i = 1), offsets in units of 24 px, in the order tried:
//      1,5 . 2 .  x        the corners (+i, -i) and (-i, +i) are never tried,
//      6   c   8           (-i, -i) and (+i, +i) are tried twice (once by a
//      x   4 . 3,7         row and once by a column)
#pragma once

#include <array>

#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class BullsEyeStartPoints {
public:
    static constexpr int count = 25;
    static constexpr int step = 24;  // pixels between neighbouring points

    // The 25 start points around `centre`, in the order they are tried.
    static std::array<Math::PointI, count> around(Math::PointI centre);
};

}  // namespace Barcode
}  // namespace AztecCore
