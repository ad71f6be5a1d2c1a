// SPDX-License-Identifier: Apache-2.0
// Module matrices written as text: rows of 0/1, rows of '#'/'.' (or 'X' and
// space), or the hexadecimal rows of `zint --dump` (most significant bit is
// the leftmost module; the row count gives the width).
#pragma once

#include <istream>
#include <string>

#include "tools/ModuleGrid.h"

namespace VorlixScan {

class ModuleMatrixText {
public:
    ModuleMatrixText() = delete;

    // Reads one square matrix from the whole stream. False with a one-line
    // reason when the text is no matrix in any of the three forms.
    static bool parse(std::istream& in, ModuleGrid& grid, std::string& error);
};

}  // namespace VorlixScan
