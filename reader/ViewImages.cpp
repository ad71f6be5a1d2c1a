// SPDX-License-Identifier: Apache-2.0
#include "reader/ViewImages.h"

#include <climits>
#include <string>
#include <vector>

#include "reader/ReadError.h"

namespace ZELBarcodeReader {
namespace {

using AztecCore::Image::GrayBuf;
using AztecCore::Image::RGBBuf;

// Checks a caller's view and turns its pixels into the engine's gray or colour image. checkView
// has to return true first, since the conversions index the pixels by the view's sizes without
// testing them again. A gray view becomes a gray image directly, with its stride; a colour view is
// packed to R, G, B, loaded as colour and then made gray.
std::string sizeText(const ImageView& v) { return std::to_string(v.width) + " x " + std::to_string(v.height); }

// R, G, B per pixel without padding, as the colour loader takes them.
std::vector<unsigned char> packedRgb(const ImageView& v) {
    const int bpp = bytesPerPixel(v.format);
    // Byte offsets within one pixel: 2, 1, 0 for Bgra, and 0 for all three in gray, which repeats
    // the one value.
    const int r = v.format == PixelFormat::Bgra ? 2 : 0;
    const int g = v.format == PixelFormat::Gray ? 0 : 1;
    const int b = v.format == PixelFormat::Gray ? 0 : v.format == PixelFormat::Bgra ? 0 : 2;
    // Widened before multiplying, since three bytes for each of up to 2^31 - 1 pixels would
    // overflow an int.
    std::vector<unsigned char> rgb(static_cast<size_t>(v.width) * static_cast<size_t>(v.height) * 3);
    size_t out = 0;
    for (int y = 0; y < v.height; ++y) {
        // Each row starts afresh from the stride, which skips any padding after the last pixel.
        const unsigned char* row = v.data + static_cast<size_t>(y) * static_cast<size_t>(v.rowStride);
        for (int x = 0; x < v.width; ++x, row += bpp) {
            rgb[out++] = row[r];
            rgb[out++] = row[g];
            rgb[out++] = row[b];
        }
    }
    return rgb;
}

}  // namespace

bool checkView(const ImageView& v, const char* entry) {
    // Comes before the null test, so an empty view with null data is no error.
    if (v.width <= 0 || v.height <= 0) return false;
    const std::string where = std::string(entry) + ": ";
    if (v.data == nullptr) throw ReadError(where + "the image of " + sizeText(v) + " pixels has no data (null)");
    if (static_cast<long long>(v.width) * v.height > INT_MAX)
        throw ReadError(where + sizeText(v) + " pixels are more than 2^31 - 1");
    const long long row = static_cast<long long>(v.width) * bytesPerPixel(v.format);
    if (v.rowStride < row)
        throw ReadError(where + "rowStride " + std::to_string(v.rowStride) + " is less than a row of " +
                        std::to_string(v.width) + " pixels (" + std::to_string(row) + " bytes)");
    if (!v.valid()) {
        // The last row needs no padding: 3 rows of 10 bytes, 16 apart, need 2 * 16 + 10 = 42.
        const unsigned long long need =
            static_cast<unsigned long long>(v.height - 1) * static_cast<unsigned long long>(v.rowStride) +
            static_cast<unsigned long long>(row);
        throw ReadError(where + sizeText(v) + " pixels with rows " + std::to_string(v.rowStride) +
                        " bytes apart need " + std::to_string(need) + " bytes; the image holds " +
                        std::to_string(v.size));
    }
    return true;
}

std::unique_ptr<GrayBuf> grayOf(const ImageView& v) {
    if (v.format == PixelFormat::Gray) return std::make_unique<GrayBuf>(v.data, v.width, v.height, v.rowStride);
    const std::unique_ptr<RGBBuf> colour = colourOf(v);
    auto gray = std::make_unique<GrayBuf>();
    gray->fromBuf(colour.get());
    return gray;
}

std::unique_ptr<RGBBuf> colourOf(const ImageView& v) {
    auto colour = std::make_unique<RGBBuf>();
    colour->fromWriteableBitmapRGB(packedRgb(v), v.width, v.height);
    return colour;
}

}  // namespace ZELBarcodeReader
