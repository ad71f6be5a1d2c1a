// SPDX-License-Identifier: Apache-2.0
// A square matrix of modules as the scanner hands it to the decoder.
#pragma once

#include <vector>

namespace VorlixScan {

struct ModuleGrid {
    int size = 0;
    // columns[x][y], x from the left, y from the top; true is a dark module
    std::vector<std::vector<bool>> columns;

    bool dark(int x, int y) const {
        return columns[static_cast<size_t>(x)][static_cast<size_t>(y)];
    }
};

}  // namespace VorlixScan
