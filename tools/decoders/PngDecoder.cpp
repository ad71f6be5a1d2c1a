// SPDX-License-Identifier: Apache-2.0
// PNG through libpng's simplified reader: every bit depth, palette and
// interlacing; transparency is laid over white, as on paper.
#include <png.h>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {
namespace {

// Decodes a PNG held in memory to packed 8-bit gray or RGB. decodePng reads the header first, has
// the size checked, and only then picks the output format, allocates and decodes. PngImage owns
// libpng's state, so each early return releases it.
struct PngImage {
    png_image image{};
    // libpng checks the version when a read begins and refuses a mismatch.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    // A copy would free the same libpng state twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool havePng() { return true; }

bool decodePng(const Bytes& bytes, ImageFile& image, std::string& reason) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        reason = std::string("cannot decode PNG (") + png.image.message + ")";
        return false;
    }
    if (!sizeAccepted(png.image.width, png.image.height, reason)) return false;
    const bool colour = (png.image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    png.image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    // PNG_IMAGE_SIZE depends on the format, so the format is set first.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png.image));
    const png_color white{255, 255, 255};
    // Stride 0 means rows without padding.
    if (!png_image_finish_read(&png.image, &white, pixels.data(), 0, nullptr)) {
        reason = std::string("cannot decode PNG (") + png.image.message + ")";
        return false;
    }
    if (png.image.warning_or_error & PNG_IMAGE_WARNING) image.warnings.push_back(png.image.message);
    image.width = static_cast<int>(png.image.width);
    image.height = static_cast<int>(png.image.height);
    image.channels = colour ? 3 : 1;
    // Moved in last, so a failed decode leaves the image untouched.
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace Decoders
}  // namespace VorlixScan
