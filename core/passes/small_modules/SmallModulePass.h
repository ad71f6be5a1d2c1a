// SPDX-License-Identifier: Apache-2.0
// Search pass for symbols of small modules (2-3 px) near the frame centre,
// where the centre stage's fills and the blurred-symbol pass's single start
// point miss the bullseye: candidates of the small-bullseye search
// (SmallBullseye.h), each confirmed and read as the blurred-symbol pass
// reads from its centre (gray-level bullseye fit, mode message, data within
// the verification margin). Runs only after every earlier pass read nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; on success `record` describes the symbol. The engine
// lends its frame and scratch.
// With `budget` (borrowed), data reads spend from the frame's budget.
std::unique_ptr<std::vector<unsigned char>> readSmallModuleSymbol(BarCodeReader& engine, BarCode& record,
                                                                  DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
