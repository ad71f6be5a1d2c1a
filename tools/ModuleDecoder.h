// Decoding driver for a module matrix that holds exactly one symbol: kind
// from the bullseye, mode-message ring, then the data layers.
#pragma once

#include <string>
#include <vector>

#include "tools/ModuleGrid.h"

namespace VorlixScan {

class ModuleDecoder {
public:
    ModuleDecoder() = delete;

    // The message bytes, or false with a one-line reason.
    static bool decode(const ModuleGrid& grid, std::vector<unsigned char>& message,
                       std::string& reason);
};

}  // namespace VorlixScan
