// SPDX-License-Identifier: Apache-2.0
// The corner stage as functions of values: the four-level image and the
// record in, the corners in the record out (BarCodeReader's
// findBullsEyeCorners and finetuneBullsEyeCorners run these on the engine's
// image).
#pragma once

#include "core/locate/LevelImage.h"
#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

// From the centre in keyPoints[0]: the rings counted along the row and the
// column through it, the outermost light ring filled (its marks left in
// `mono`, its window in ringFill) and the farthest filled pixel of each
// quadrant as the rough corners keyPoints[9..12]; with `withDiagonals` also
// the diagonal extremes. False, with the corners at (-1, -1), when the
// rings do not fit a bullseye.
bool searchRingCorners(LevelImage& mono, BarCode& record, bool full, bool withDiagonals);

// The rough corners refined by a line fitted to each side of the ring's
// marks inside ringFill; a side without a line keeps its corners.
void refineRingCorners(const LevelImage& mono, BarCode& record);

}  // namespace Barcode
}  // namespace AztecCore
