// SPDX-License-Identifier: Apache-2.0
// The cells of a gray image as one raw run, for stages that take many
// samples of one frame: no bounds check per read, which the samplers do
// themselves (bilinearSample clamps to the image).
#pragma once

#include <cstddef>

#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Image {

// Borrows the image's plane; valid while the image is neither resized nor
// freed. `gray` must be valid (isValid()).
struct GrayCells {
    explicit GrayCells(const GrayBuf& gray)
        : W(gray.getWidth()), H(gray.getHeight()), stride(gray.channel->getStride()),
          at(static_cast<const Channel32&>(*gray.channel).runPointer(0, (H - 1) * stride + W)) {}
    unsigned int get(int x, int y) const { return at[static_cast<size_t>(y) * static_cast<size_t>(stride) + x]; }
    int W, H, stride;
    const unsigned char* at;
};

}  // namespace Image
}  // namespace AztecCore
