// SPDX-License-Identifier: Apache-2.0
// Finds likely bullseye positions in a whole photograph: block thresholds,
// binarization, an isolation map that scores regions enclosed by many nested
// edges, and the best local maxima.
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class BarCodeFinder {
public:
    // New list (caller deletes) of at most 5 points, best first.
    std::vector<Math::PointI>* find(Image::GrayBuf* gray);
    // Creates the block-threshold map into `output` (caller deletes).
    void average(Image::GrayBuf* image, Image::GrayBuf*& output);
    // New binary image (0 or 255; caller deletes).
    Image::GrayBuf* threshold(Image::GrayBuf* image, Image::GrayBuf* blockThresholds);
    // New image of isolation values 0..255 (caller deletes).
    Image::GrayBuf* isolationMap(Image::GrayBuf* binary);
    // New list (caller deletes) of at most 5 points.
    std::vector<Math::PointI>* findLocalSuppremum(Image::GrayBuf* isolation);
};

}  // namespace Barcode
}  // namespace AztecCore
