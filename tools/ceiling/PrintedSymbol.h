// SPDX-License-Identifier: Apache-2.0
// vorlix-ceiling: whether a symbol's modules as printed decode within the
// verification margin, the best any later pass can do on its frame.
#pragma once

#include <string>

#include "tests/support/ZintSymbol.h"

namespace vorlix_ceiling {

// True when `printed` (upright or mirrored, any quarter turn) reads as
// `payload` with its mode message and data within the verification margin.
bool decodesWithinMargin(const vorlix_test::ModuleMatrix& printed, const std::string& payload);
// The same with every correction the check codewords allow: the frames this
// adds lie above the ceiling because of the margin alone.
bool decodesWithFullCorrection(const vorlix_test::ModuleMatrix& printed, const std::string& payload);

}  // namespace vorlix_ceiling
