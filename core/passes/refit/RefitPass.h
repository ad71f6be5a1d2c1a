// SPDX-License-Identifier: Apache-2.0
// The refit pass: the data of a symbol whose mode message read, on a grid
// fitted anew to the whole symbol. It runs only after every earlier pass
// found nothing readable, and accepts a data read only within the
// verification margin (see readGridVerified).
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"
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

}  // namespace Barcode
}  // namespace AztecCore
