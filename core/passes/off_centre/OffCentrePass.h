// SPDX-License-Identifier: Apache-2.0
// The off-centre pass: symbols away from the frame centre, where every
// earlier pass starts. It runs only after they found nothing readable, and
// accepts a data read only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/locate/CentreMemo.h"

namespace AztecCore {
namespace Barcode {

// Anywhere in the frame: at each bullseye-like ring structure away from the
// frame centre (which the earlier passes searched), likeliest first and at
// most a few, the second pass's attempt with its data read verified. New bytes or null; on success `record` describes the symbol.
// `centres` (borrowed, may be null): the frame's centres found so far.
// `readerInit` as readModulesVerified takes it.
std::unique_ptr<std::vector<unsigned char>> readAnywhere(BarCodeReader& engine, BarCode& record,
                                                         CentreMemo* centres = nullptr, bool readerInit = false);

}  // namespace Barcode
}  // namespace AztecCore
