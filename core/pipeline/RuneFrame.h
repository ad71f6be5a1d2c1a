// SPDX-License-Identifier: Apache-2.0
// The rune search of a camera frame in which nothing else read: near the
// frame centre, then with light added where the frame may end too close to
// a rune for the centre search (a rune written alone, as encoders write a
// symbol, has little or no quiet zone). Every ring is judged by readRune's
// rule; the padding only gives the centre search its room.
#pragma once

#include "core/locate/BarCodeReader.h"
#include "core/locate/RuneSearch.h"

namespace AztecCore {
namespace Barcode {

// `engine` holds the frame (setGray); positions are the frame's.
RuneReading readFrameRune(BarCodeReader& engine);

}  // namespace Barcode
}  // namespace AztecCore
