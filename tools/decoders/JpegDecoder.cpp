// SPDX-License-Identifier: Apache-2.0
// JPEG through libjpeg(-turbo), which reads past damaged scan data (stray
// restart markers, truncated files) with a warning where stb gives up.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf fatal;
    std::vector<std::string>* warnings;
    std::string message;
};

std::string formatted(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    return text;
}

[[noreturn]] void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    err->message = formatted(info);
    std::longjmp(err->fatal, 1);
}

// Level -1 is a warning about corrupt data; trace messages (0 and up) are dropped.
void onMessage(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && err->warnings->size() < 8) err->warnings->push_back(formatted(info));
    if (level < 0) ++info->err->num_warnings;
}

// Adobe writes CMYK inverted, as most CMYK JPEGs are.
void cmykToRgb(const unsigned char* cmyk, unsigned char* rgb, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        for (int c = 0; c < 3; ++c) rgb[c] = static_cast<unsigned char>(cmyk[c] * cmyk[3] / 255);
    }
}

// Holds no object with a destructor between setjmp and longjmp: the error
// path unwinds only through C frames and this one.
bool decodeInto(const Bytes& bytes, ImageFile& image, ErrorManager& err, jpeg_decompress_struct& info,
                std::vector<unsigned char>& row, std::string& reason) {
    if (setjmp(err.fatal)) {
        reason = "cannot decode JPEG (" + err.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!sizeAccepted(info.image_width, info.image_height, reason)) return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int channels = info.out_color_space == JCS_GRAYSCALE ? 1 : 3;
    const size_t stride = static_cast<size_t>(info.output_width) * channels;
    image.pixels.resize(stride * info.output_height);
    row.resize(static_cast<size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        unsigned char* out = image.pixels.data() + stride * info.output_scanline;
        JSAMPROW target = cmyk ? row.data() : out;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) cmykToRgb(row.data(), out, info.output_width);
    }
    jpeg_finish_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.channels = channels;
    return true;
}

}  // namespace

bool haveJpeg() { return true; }

bool decodeJpeg(const Bytes& bytes, ImageFile& image, std::string& reason) {
    ErrorManager err{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.warnings = &image.warnings;
    std::vector<unsigned char> row;
    const bool ok = decodeInto(bytes, image, err, info, row, reason);
    jpeg_destroy_decompress(&info);
    if (!ok) image = ImageFile();
    return ok;
}

}  // namespace Decoders
}  // namespace VorlixScan
