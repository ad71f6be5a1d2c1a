// SPDX-License-Identifier: Apache-2.0
// The search for an 11 x 11 rune near the frame centre, for the read entry
// point where the camera search read nothing: the first pass's start points
// and compact corner search, the ring read as a rune's. A rune counts only
// with no nibble corrected and every module of the ring just outside it
// light (a rune has no data layers), so neither a compact symbol's mode
// message nor texture reads as one.
#pragma once

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"

namespace AztecCore {
namespace Barcode {

struct RuneReading {
    bool found = false;
    int value = -1;
    BarCode record;  // corners, rotation and mirroring of the rune read
};

// The engine holds the frame (setGray); its scratch is set up here.
RuneReading readRune(BarCodeReader& engine);

}  // namespace Barcode
}  // namespace AztecCore
