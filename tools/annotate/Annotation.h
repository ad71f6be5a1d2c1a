// SPDX-License-Identifier: Apache-2.0
// What the reader saw, drawn over the image: per symbol its outline and
// corners, its centre, the module grid its corners imply and a short label.
// Symbols read are green, runes blue, symbols seen but not readable orange.
#pragma once

#include <string>
#include <vector>

#include "reader/ReadResult.h"
#include "tools/annotate/Canvas.h"

namespace VorlixScan {
namespace Annotate {

extern const Colour kReadColour;
extern const Colour kRuneColour;
extern const Colour kUnreadableColour;

// "read compact, 2 layers, 1 corrected" and the like.
std::string label(const ZELBarcodeReader::ReadResult& r);

// Results without corners are left out (nothing found, or a symbol whose
// position the read did not keep).
void annotate(Canvas& canvas, const std::vector<ZELBarcodeReader::ReadResult>& results);

}  // namespace Annotate
}  // namespace VorlixScan
