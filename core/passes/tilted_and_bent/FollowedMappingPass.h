// SPDX-License-Identifier: Apache-2.0
// The followed-mapping pass: the data of a symbol whose mode message read,
// sampled under the mapping followed out from its bullseye one layer at a
// time (ProjectiveMapping.h), which keeps to a page tilted far beyond what
// the bullseye's own mapping extrapolates over, and bends with a bent page
// or a can. It runs after every other pass found nothing readable, and
// accepts a data read only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/image/GrayBuf.h"
#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; `record` (a mode message read) is left as it was.
// With `budget` (borrowed), the read spends from it and the fit starts only
// while its budget for fits allows one.
std::unique_ptr<std::vector<unsigned char>> readFollowedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
