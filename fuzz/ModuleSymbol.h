// SPDX-License-Identifier: Apache-2.0
// Module grids for the decoder: the symbol of a fuzz_modules input with a
// valid mode message in its ring, turned and mirrored as the input says, and
// the ring as the camera path would hand it over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/common/BitCyclicArray.h"
#include "fuzz/ModuleInput.h"

namespace VorlixFuzz {

class ModuleSymbol {
public:
    ModuleSymbol() = delete;

    // columns[x][y]; true is a dark module.
    using Grid = std::vector<std::vector<bool>>;

    // The input's modules with the bullseye and the mode ring (marks and the
    // encoded mode message) written over them, then turned clockwise and
    // mirrored.
    static Grid build(const ModuleInput& input);
    // Mode ring of a grid holding one symbol at its centre: 40 (compact) or
    // 56 bits, index 0 at the top-left corner module, clockwise. New
    // sequence owned by the caller.
    static std::unique_ptr<AztecCore::Common::BitCyclicArray> readRing(const Grid& grid, bool fullRange);
    // Inverts the ring modules whose index (as readRing numbers them) has
    // its bit set in `mask`.
    static void flipRing(Grid& grid, bool fullRange, uint64_t mask);
    // Mode message bits (28 or 40, fields then Reed-Solomon check words over
    // GF(16), most significant bit first) for the two fields.
    static std::vector<bool> encodeModeMessage(bool fullRange, int layerField, int codewordField);
};

}  // namespace VorlixFuzz
