// SPDX-License-Identifier: Apache-2.0
#include "tools/annotate/PngWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifndef VORLIX_NO_PNG
#include <png.h>
#endif

namespace VorlixScan {
namespace Annotate {

#ifdef VORLIX_NO_PNG

// Saves a canvas as an RGB PNG through libpng, or refuses every write with a reason when
// VORLIX_NO_PNG is defined. Both branches define the same two functions, so callers need no
// conditional code of their own. Each failure reason starts with the path.
bool canWritePng() { return false; }

bool writePng(const std::string& path, const Canvas&, std::string& reason) {
    reason = path + ": this build writes no PNG (libpng-dev was missing when it was built)";
    return false;
}

#else

bool canWritePng() { return true; }

bool writePng(const std::string& path, const Canvas& canvas, std::string& reason) {
    // Checked before the file is opened, since mode "wb" would truncate an existing file.
    if (canvas.empty()) {
        reason = path + ": nothing to write (no image)";
        return false;
    }
    // opened here rather than by libpng, so that the reason is the system's
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGB;
    // Row stride 0 means tightly packed rows: a canvas 100 wide has 300 bytes per row.
    const bool ok = png_image_write_to_stdio(&image, file.get(), 0, canvas.rgb().data(), 0, nullptr) != 0;
    if (!ok) reason = path + ": " + image.message;
    png_image_free(&image);
    // Buffered bytes may fail to reach the disk only now, and the closing deleter discards
    // fclose's result.
    if (ok && std::fflush(file.get()) != 0) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    return ok;
}

#endif

}  // namespace Annotate
}  // namespace VorlixScan
