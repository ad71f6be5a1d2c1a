// SPDX-License-Identifier: Apache-2.0
// Dark/light decisions for module samples of a blurred symbol. Blur spreads
// each module into its neighbours, so an isolated dark module among light
// ones keeps only part of its contrast and a fixed or neighbourhood
// threshold calls it light. Here each sample is modelled as a level plus the
// module's own shade and those of its eight neighbours and four modules two
// away (weights fitted to the symbol itself, starting from the neighbourhood
// decisions), and each module takes the shade that explains its sample best
// given the current decisions around it.
#pragma once

#include <vector>

#include "core/passes/refit/GridRefit.h"

namespace AztecCore {
namespace Barcode {

// Module decisions [x][y] (true for dark) for samples at the module centres
// (ModuleSamples of GridRefit.h), refined from `start` (same shape) by
// `rounds` rounds of fitting the blur weights and deciding again. `start`
// is returned unchanged when the samples do not fit the model (no contrast).
std::vector<std::vector<bool>> deblurModules(const ModuleSamples& samples, const std::vector<std::vector<bool>>& start,
                                             int rounds = 6);

}  // namespace Barcode
}  // namespace AztecCore
