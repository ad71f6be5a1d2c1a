// Where the second search pass looks: the frame centre and every point of
// the two square rings 24 and 48 pixels around it, each once. Unlike the
// first pass's list this includes the corners (+i, -i) and (-i, +i).
//
//   ring 1, offsets in units of 24 px, in the order tried:
//      1 2 3
//      8 c 4
//      7 6 5
#pragma once

#include <array>

#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class SecondPassStartPoints {
public:
    static constexpr int count = 25;
    static constexpr int step = 24;  // pixels between neighbouring points

    // The 25 points around `centre` in the order tried: the centre, then each
    // ring clockwise from its top-left corner.
    static std::array<Math::PointI, count> around(Math::PointI centre);
};

}  // namespace Barcode
}  // namespace AztecCore
