// SPDX-License-Identifier: Apache-2.0
// Symbols on curved surfaces: a label round a bottle, a can or a pipe. Seen
// from the front, a cylinder squeezes the modules towards its sides along
// one symbol axis, while the other axis stays straight: module coordinate t
// along the curve lands where sin(k t) / k lands on a plane (k: one over
// the radius, in modules). No homography follows that, so the mapping here
// is a plane mapping of the warped coordinates, fitted to what the symbol
// shows, plus the measured deviations of the reference-grid nodes of
// full-range symbols.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/record/DecodeBudget.h"
#include "core/math/PointF.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {

// Module coordinates (relative to the centre module) to image.
struct CurvedMapping {
    Math::Transformation plane;  // warped module coordinates -> image
    int axis = 0;                // 0: the curve runs along module x, 1: along y
    double curvature = 0;        // one over the radius, per module; 0: a plane

    Math::PointF warp(double x, double y) const;
    Math::PointF map(double x, double y) const;
};

// The data of a symbol whose mode message `record` holds while its data did
// not read, sampled under a mapping that follows a cylinder's curve, and
// accepted through the verification margin. The engine holds the frame; its
// sampling scratch is overwritten. New bytes or null; `record` is left as
// it was.
// With `budget` (borrowed), data reads spend from the frame's budget and
// the curve searches from its budget for fits.
std::unique_ptr<std::vector<unsigned char>> readCurvedData(BarCodeReader& engine, const BarCode& record,
                                                           DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
