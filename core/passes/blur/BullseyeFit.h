// SPDX-License-Identifier: Apache-2.0
// The bullseye's mapping measured on gray levels alone, for symbols whose
// ring fills the corner search cannot follow (blur merges the thin light
// rings with the data around them). The concentric rings are matched
// directly: module size, turn and centre are chosen so that the gray levels
// at the module centres of the inner nine by nine modules (common to compact
// and full-range bullseyes) correlate best with the ring pattern.
//
//   module (i, j) lies at  centre + i * u + j * v  in the image
//   (pixel x covers [x, x + 1)); dark where max(|i|, |j|) is even
#pragma once

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

struct BullseyeMapping {
    Math::PointF centre;  // image point of the centre module's centre
    Math::PointF u, v;    // image step of one module along the symbol's x and y
    double correlation = 0;  // of the samples with the ring pattern, -1 .. 1

    // Image point of module coordinates (x, y).
    Math::PointF at(double x, double y) const {
        return Math::PointF(centre.x + x * u.x + y * v.x, centre.y + x * u.y + y * v.y);
    }
};

// The best mapping near `guess` (an image point within about half a module
// of the centre, as the centre finder leaves it), for modules of 2 px up to `maxModulePx`. False when the frame
// is invalid or the module centres along the axes and diagonals correlate
// below 0.6 at every size and turn (where most frames without a bullseye
// stop, after a few hundred trials of 33 samples).
bool fitBullseye(const Image::GrayBuf& gray, Math::PointF guess, double maxModulePx, BullseyeMapping& out);

// The correlation of the samples under `m` with the ring pattern.
double bullseyeCorrelation(const Image::GrayBuf& gray, const BullseyeMapping& m);

}  // namespace Barcode
}  // namespace AztecCore
