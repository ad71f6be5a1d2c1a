// SPDX-License-Identifier: Apache-2.0
// Reads the symbols of one input through the reader's public entry points:
// an image as a camera frame (the symbol near the centre) or as a
// photograph (searched as a whole), or a module matrix.
#pragma once

#include <string>
#include <vector>

#include "reader/ReadResult.h"
#include "tools/ImageFile.h"
#include "tools/ModuleGrid.h"

namespace VorlixScan {

struct FileScan {
    // Every symbol found, read or seen but not readable, nearest the image
    // centre first, structured-append parts found together joined into one
    // message; when nothing was found, one result that says so.
    std::vector<ZELBarcodeReader::ReadResult> results;
    std::string reason;  // one line, when nothing was read
    std::string status;  // the recognition status text, when asked for
};

class ImageScanner {
public:
    ImageScanner() = delete;

    // `withStatus` adds the status text of the compatible entry point (one
    // more search of the image). Errors of the reader give a result of
    // nothing found and their text as the reason.
    // Strict verification unless `standard`.
    static FileScan scan(const ImageFile& image, bool photo, bool withStatus, bool standard = false);
    static FileScan scanModules(const ModuleGrid& grid);

    // Whether any result holds a message.
    static bool anyRead(const FileScan& scan);
};

}  // namespace VorlixScan
