// SPDX-License-Identifier: Apache-2.0
// WebP (lossy and lossless) through libwebp; alpha is dropped.
#include <webp/decode.h>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {

// Decodes WebP to packed RGB. decodeWebp takes the size from the header and has it checked before
// allocating, and fills the image only once decoding has succeeded.
bool haveWebp() { return true; }

bool decodeWebp(const Bytes& bytes, ImageFile& image, std::string& reason) {
    int w = 0, h = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
        reason = "cannot decode WebP (bad header)";
        return false;
    }
    if (!sizeAccepted(w, h, reason)) return false;
    // Three bytes a pixel and no padding: width 5 gives a stride of 15.
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<unsigned char> pixels(stride * h);
    // The buffer's size goes along so that libwebp can refuse one too small.
    if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), static_cast<int>(stride))) {
        reason = "cannot decode WebP (damaged data)";
        return false;
    }
    image.width = w;
    image.height = h;
    image.channels = 3;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace Decoders
}  // namespace VorlixScan
