// SPDX-License-Identifier: Apache-2.0
// The values the fills write into the four-level image (dark below 128):
// each keeps the class of the cells it marks, so stages that read only
// classes see the image as binarized, while a fill tells its own marks apart.
#pragma once

namespace AztecCore {
namespace Barcode {

constexpr unsigned int markDark = 120;     // the centre stage's dark fill
constexpr unsigned int markLight = 140;    // the centre stage's light fill
constexpr unsigned int markExtreme = 150;  // the corner stage's ring fill

}  // namespace Barcode
}  // namespace AztecCore
