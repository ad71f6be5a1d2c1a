// SPDX-License-Identifier: Apache-2.0
// The data reads of the passes beyond the first: accepted only under the
// verification margin of VerificationMargin.h, on the engine's grid or on a
// grid a pass sampled itself.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/record/DecodeBudget.h"
#include "core/record/FailedDataReads.h"
#include "core/decoder/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {

// Reads the data of `record` as BarCodeReader::readModules does and returns
// the new message bytes (caller deletes) only when the read passes the
// rule; nullptr otherwise. `report`, when given, receives what the read
// showed (all zero and not well formed when nothing decoded).
// With `failed` (borrowed), as BarCodeReader::readModules takes it. With
// `budget` (borrowed), nothing is read once the frame's budget for failed
// reads is spent, and a read that is not accepted spends from it.
// With `readerInit` or a budget that reads reader initialisation, a symbol
// whose data does not read is read once more as a reader-initialisation
// symbol (asReaderInit), under the same rule; `record` is then the flagged
// one.
std::vector<unsigned char>* readModulesVerified(BarCodeReader& engine, BarCode* record,
                                                DataReadReport* report = nullptr, FailedDataReads* failed = nullptr,
                                                DecodeBudget* budget = nullptr, bool readerInit = false);

// The data stage on a sampled grid [x][y] of `record`'s symbol, accepted only
// when the symbol has two check codewords or more and the correction left
// at least two of them unused; the corrected-codeword count of the status
// text is then the one of this read.
// With `budget` (borrowed), as readModulesVerified takes it; a budget that
// reads reader initialisation keeps such a read with its flagged count.
std::unique_ptr<std::vector<unsigned char>> readGridVerified(const BarCode& record,
                                                             const std::vector<std::vector<bool>>& grid,
                                                             DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
