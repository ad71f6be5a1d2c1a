// SPDX-License-Identifier: Apache-2.0
// Reads the symbol of one image file: as a camera frame (the symbol near the
// centre) or as a photograph (searched as a whole).
#pragma once

#include <string>
#include <vector>

#include "tools/ImageFile.h"

namespace VorlixScan {

class ImageScanner {
public:
    ImageScanner() = delete;

    // The message bytes, or false with a one-line reason. `status` receives
    // the recognition status text. Strict verification unless `standard`.
    static bool scan(const ImageFile& image, bool photo, std::vector<unsigned char>& message,
                     std::string& status, std::string& reason, bool standard = false);
};

}  // namespace VorlixScan
