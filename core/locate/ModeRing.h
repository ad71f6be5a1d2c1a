// SPDX-License-Identifier: Apache-2.0
// Geometry of the mode-message ring around the bullseye (ISO/IEC 24778,
// mode message), in module coordinates of the symbol as it lies in the
// image. The ring lies h modules from the centre (5 compact, 7 full-range),
// n = 2h modules per side, read clockwise from the top-left corner module:
//
//   index 0 .. n-1      top,    left to right    ((k - h) s, -h s)
//         n .. 2n-1     right,  top to bottom    (h s, (k - n - h) s)
//         2n .. 3n-1    bottom, right to left    ((h - (k - 2n)) s, h s)
//         3n .. 4n-1    left,   bottom to top    (-h s, (h - (k - 3n)) s)
#pragma once

#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

class ModeRing {
public:
    // Modules per side: 10 compact, 14 full-range.
    static int side(bool compact) { return compact ? 10 : 14; }
    // Module position of ring index k (0 .. 4n - 1, folded onto the ring
    // otherwise) at scale s: the ring moved in or out by s, the centre fixed.
    static Math::PointF position(int k, bool compact, double s);
};

}  // namespace Barcode
}  // namespace AztecCore
