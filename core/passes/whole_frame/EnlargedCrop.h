// SPDX-License-Identifier: Apache-2.0
// A square window of a frame, enlarged by bilinear interpolation, for
// modules too small for the bullseye fit and the grid stages at their own
// size; and the record of a symbol read on it, moved back into the frame.
//
//   frame point = origin + crop point / scale   (pixel x covers [x, x + 1))
#pragma once

#include <memory>

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"
#include "core/math/PointI.h"
#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

struct EnlargedCrop {
    std::unique_ptr<Image::GrayBuf> image;  // owned
    Math::PointI origin;                    // frame point of the crop's point (0, 0)
    int scale = 1;

    Math::PointF toCrop(const Math::PointF& framePoint) const {
        return Math::PointF((framePoint.x - origin.x) * scale, (framePoint.y - origin.y) * scale);
    }
};

// The frame within `half` px of `centre`'s pixel in x and y, enlarged
// `scale` (1 to 4) times; where the window reaches past the frame, its
// border pixels go on. Empty image for an invalid frame or window.
EnlargedCrop enlargeAround(const Image::GrayBuf& frame, const Math::PointF& centre, int half, int scale);

// Moves a record read on `crop` into the frame it was cut from.
void moveIntoFrame(BarCode& record, const EnlargedCrop& crop);

}  // namespace Barcode
}  // namespace AztecCore
