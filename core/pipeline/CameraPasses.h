// SPDX-License-Identifier: Apache-2.0
// The camera pipeline's passes, in the order they run: one row each (name,
// switch, budget, function). A pass runs only where the passes before it
// read no data; the first pass's outcome and status text stand where none
// reads. A new pass is one more row.
#pragma once

#include <cstddef>

#include "core/pipeline/FrameState.h"

namespace AztecCore {
namespace Barcode {

struct CameraPass {
    const char* name;
    bool (*enabled)(const PassSwitches& switches);
    PassBudget budget;
    Pass read;
};

// The table, `count` rows.
const CameraPass* cameraPasses(std::size_t& count);

}  // namespace Barcode
}  // namespace AztecCore
