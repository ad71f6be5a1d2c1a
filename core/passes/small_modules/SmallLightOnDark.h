// SPDX-License-Identifier: Apache-2.0
// Search pass for light-on-dark symbols of small modules (2-3 px) within
// 24 px of the frame centre: the small-module pass's search on an inverted
// window around the centre, and where it finds a bullseye there, the blurred-symbol read
// from that centre on an inverted crop of the symbol (data within the
// verification margin). Runs only after every earlier pass read nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; on success `record` describes the symbol in the
// frame's coordinates. The frame is borrowed. With `budget` (borrowed),
// data reads spend from the frame's budget.
std::unique_ptr<std::vector<unsigned char>> readSmallLightOnDarkSymbol(const Image::GrayBuf& frame, BarCode& record,
                                                                       DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
