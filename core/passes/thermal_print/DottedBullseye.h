// SPDX-License-Identifier: Apache-2.0
// The bullseye of a symbol printed as separate dots (thermal print), found
// without flood fills: dots that do not touch, and the few a print head
// leaves out, break every ring fill apart. Instead the concentric squares
// are fitted as a whole to an image in which each pixel is the mean of a
// module-sized box around it: the centre, module vectors u and v whose
// pattern (dark at Chebyshev distance 0, 2, 4, light at 1, 3) shows the most
// contrast near a start point.
//
//   module (i, j) lies at  centre + i * u + j * v   (pixel coordinates, a
//   pixel covering [x, x + 1) as the engine's sampling truncates)
#pragma once

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

struct DottedBullseyeFit {
    Math::PointF centre;
    Math::PointF u, v;      // one module along the symbol's x and y
    double contrast = 0;    // mean of the light rings minus mean of the dark ones
    bool fullRange = false; // light at distance 5 and dark at 6 as a full-range bullseye
};

// Searches within about 1.5 modules of `start` for module sizes of 0.75 to
// 1.35 times `moduleGuess` at any rotation, then refines the best fits as
// a parallelogram (a little perspective). False when nothing shows the
// pattern with `minContrast` gray levels. `smoothed` is borrowed.
bool fitDottedBullseye(const Image::GrayBuf& smoothed, Math::PointF start, double moduleGuess, int minContrast,
                       DottedBullseyeFit& fit);

}  // namespace Barcode
}  // namespace AztecCore
