// SPDX-License-Identifier: Apache-2.0
// The data of a symbol printed as dots, read under the mapping its fitted
// bullseye gives. The data stage's reference-grid search follows edges,
// and the gaps between dots are edges everywhere: it loses the grid where
// the bullseye's own mapping, measured on the rings as a whole, still holds
// to the symbol's corners. Full-range symbols follow that mapping out along
// their reference grid; every read is accepted only within the
// verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// `record` holds the symbol's mode message and the module mapping of its
// bullseye (module (i, j) from the centre, in the orientation the data
// stage reads) on `smoothed`, an image of box means about a module wide.
// New bytes or null; on success the record's grid nodes are those of the
// mapping read and it holds the grid read. With `budget` (borrowed),
// failed reads spend from it, and a read hands the record the data bits
// it corrected as well.
std::unique_ptr<std::vector<unsigned char>> readDataOnBullseyeMapping(const Image::GrayBuf& smoothed,
                                                                      BarCode& record,
                                                                      DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
