// SPDX-License-Identifier: Apache-2.0
// Search pass for symbols of small modules (about 1.4 px and more) anywhere
// in the frame, where the centre stage, the off-centre ring search (rings
// of 3.5 px and more) and the small-module pass (near the frame centre) do
// not look: the small-bullseye search over every row of the frame
// (SmallBullseye.h), and at its likeliest candidates a window of the
// bullseye enlarged twice, where the gray-level fit and the mode message
// are tried first; only where a mode message reads is the whole symbol
// enlarged and read as the blurred-symbol pass reads from a centre, or
// through the engine's attempt there, data always within the verification
// margin. Runs only after every earlier pass read nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/image/GrayBuf.h"
#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; on success `record` describes the symbol in the
// frame's coordinates. The frame is borrowed. With `budget` (borrowed),
// data reads spend from the frame's budget.
std::unique_ptr<std::vector<unsigned char>> readSmallSymbolAnywhere(const Image::GrayBuf& frame, BarCode& record,
                                                                    DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
