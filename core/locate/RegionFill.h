// SPDX-License-Identifier: Apache-2.0
// The region a centre fill reaches, found 64 cells at a time: the cells of
// one class (dark below 128, light at 128 and above) joined to a start cell
// through their four neighbours, within a box of the four-level image. The
// region is the same set a scan-line fill from the start reaches inside the
// box, so its sums and the marks it leaves are the same; the work follows
// the box's area in words and the region's changes of direction rather than
// its runs, which on noise are a few pixels long.
#pragma once

#include <cstdint>

#include "core/locate/LevelImage.h"

namespace AztecCore {
namespace Barcode {

struct RegionSums {
    int64_t sumX = 0;
    int64_t sumY = 0;
    int count = 0;
};

// The cells [left, right) x [top, bottom) of `mono` (which must lie on it)
// joined to (x, y) (which must lie in the box) through cells of its class;
// each becomes `mark`, which must be of the same class. std::bad_alloc when
// memory runs out (nothing is marked then).
RegionSums fillRegion(LevelImage& mono, int left, int top, int right, int bottom, int x, int y,
                      unsigned char mark);

}  // namespace Barcode
}  // namespace AztecCore
