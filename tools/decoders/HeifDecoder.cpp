// SPDX-License-Identifier: Apache-2.0
// HEIC and AVIF, as phones save photographs, through libheif: the primary
// image, with its rotation and mirroring applied.
#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {
namespace {

// Decodes the primary image of an in-memory HEIF file into packed RGB rows. decodeHeif goes from
// context to handle to decoded image, each held by a unique_ptr whose HeifFree overload picks the
// matching release call, so early returns free what was obtained. The output image is touched only
// after the last check.
struct HeifFree {
    void operator()(heif_context* p) const { heif_context_free(p); }
    void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
    void operator()(heif_image* p) const { heif_image_release(p); }
};

// True means the caller must stop, with `reason` filled from libheif's message; on success
// `reason` stays as it was.
bool failed(const heif_error& e, std::string& reason) {
    if (e.code == heif_error_Ok) return false;
    reason = std::string("cannot decode HEIF (") + (e.message ? e.message : "unknown error") + ")";
    return true;
}

}  // namespace

bool haveHeif() { return true; }

bool decodeHeif(const Bytes& bytes, ImageFile& image, std::string& reason) {
    std::unique_ptr<heif_context, HeifFree> context(heif_context_alloc());
    if (!context) {
        reason = "cannot decode HEIF (out of memory)";
        return false;
    }
    // The context refers to the caller's buffer instead of copying it, so `bytes` must stay
    // unchanged until the context is freed on return.
    if (failed(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr),
               reason)) {
        return false;
    }
    heif_image_handle* rawHandle = nullptr;
    if (failed(heif_context_get_primary_image_handle(context.get(), &rawHandle), reason)) return false;
    std::unique_ptr<heif_image_handle, HeifFree> handle(rawHandle);
    // Checked on the handle, before the decode allocates pixels.
    if (!sizeAccepted(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()),
                      reason)) {
        return false;
    }
    heif_image* rawImage = nullptr;
    if (failed(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr),
               reason)) {
        return false;
    }
    std::unique_ptr<heif_image, HeifFree> decoded(rawImage);
    const int w = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    // The decoded image's own size is checked again because it sets the copy below.
    if (!plane || !sizeAccepted(w, h, reason) || stride < w * 3) {
        if (reason.empty()) reason = "cannot decode HEIF (no RGB plane)";
        return false;
    }
    // The cast comes first so that the product is computed in size_t, not int.
    image.pixels.resize(static_cast<size_t>(w) * h * 3);
    // Rows may be padded: with w 100 and stride 320, row 2 is read at 640 and written at 600, 300
    // bytes long.
    for (int y = 0; y < h; ++y) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * w * 3, plane + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(w) * 3);
    }
    image.width = w;
    image.height = h;
    image.channels = 3;
    return true;
}

}  // namespace Decoders
}  // namespace VorlixScan
