// SPDX-License-Identifier: Apache-2.0
#include <climits>
#include <memory>

#include <stb/stb_image.h>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {
namespace {

// Decodes what stb_image recognises to 8-bit gray or RGB. decodeStb probes the header for the size
// before decoding, then copies the pixels out of stb's buffer, which StbFree releases on return.
struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

}  // namespace

bool decodeStb(const Bytes& bytes, ImageFile& image, std::string& reason) {
    // stb takes the length as an int, so the casts below rely on this check.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        reason = "file too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
        reason = std::string("not an image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (!sizeAccepted(w, h, reason)) return false;
    // gray (with or without alpha) stays one channel; everything else becomes RGB
    const int wanted = n <= 2 ? 1 : 3;
    std::unique_ptr<unsigned char, StbFree> data(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, wanted));
    if (!data) {
        reason = std::string("cannot decode image (") + stbi_failure_reason() + ")";
        return false;
    }
    image.width = w;
    image.height = h;
    // Not n, which stb sets to the file's own count: a gray and alpha file has n = 2 but one
    // channel here.
    image.channels = wanted;
    // The cast comes first so that the product is computed in size_t, not int.
    image.pixels.assign(data.get(), data.get() + static_cast<size_t>(w) * h * wanted);
    return true;
}

}  // namespace Decoders
}  // namespace VorlixScan
