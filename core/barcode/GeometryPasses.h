// SPDX-License-Identifier: Apache-2.0
// Search passes for symbol geometry the earlier passes do not follow. Each
// runs only after every earlier pass found nothing readable, and accepts a
// data read only within the verification margin (see readGridVerified).
#pragma once

#include <memory>
#include <vector>

#include "core/barcode/BarCode.h"
#include "core/barcode/BarCodeReader.h"
#include "core/barcode/DecodeBudget.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// The data of a symbol whose mode message `record` holds (and whose grid
// nodes an earlier data read measured), sampled under the mapping refitted
// to the whole symbol (symbols of up to 67 modules a side): the corner
// search of GridRefit.h, and where its grid does not read, the fit to the
// module edges of ModuleEdgeFit.h. New bytes or null; `record` is left as it was.
// With `budget` (borrowed), data reads spend from it and the fits start only
// while its budget for fits allows them.
std::unique_ptr<std::vector<unsigned char>> readRefittedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget = nullptr);

// Anywhere in the frame: at each bullseye-like ring structure away from the
// frame centre (which the earlier passes searched), likeliest first and at
// most a few, the second pass's attempt with its data read verified. New bytes or null; on success `record` describes the symbol.
// `centres` (borrowed, may be null): the frame's centres found so far.
std::unique_ptr<std::vector<unsigned char>> readAnywhere(BarCodeReader& engine, BarCode& record,
                                                         CentreMemo* centres = nullptr);

// The data stage on a sampled grid [x][y] of `record`'s symbol, accepted only
// when the symbol has two check codewords or more and the correction left
// at least two of them unused; the corrected-codeword count of the status
// text is then the one of this read.
// With `budget` (borrowed), as readModulesVerified takes it.
std::unique_ptr<std::vector<unsigned char>> readGridVerified(const BarCode& record,
                                                             const std::vector<std::vector<bool>>& grid,
                                                             DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
