// SPDX-License-Identifier: Apache-2.0
// One decoder per file format. Each fills `image` (pixels, size, channels,
// warnings) or returns false with a one-line reason; none reads past `bytes`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/ImageFile.h"

namespace VorlixScan {
namespace Decoders {

using Bytes = std::vector<unsigned char>;

// Larger images are refused before any pixel buffer is made.
constexpr long long kMaxPixels = 1LL << 28;

// Whether the decoder was built in; the ones that are not say so instead.
bool haveJpeg();
bool havePng();
bool haveWebp();
bool haveHeif();

bool decodeJpeg(const Bytes& bytes, ImageFile& image, std::string& reason);
bool decodePng(const Bytes& bytes, ImageFile& image, std::string& reason);
bool decodeWebp(const Bytes& bytes, ImageFile& image, std::string& reason);
bool decodeHeif(const Bytes& bytes, ImageFile& image, std::string& reason);
// Everything else stb_image reads (PGM/PPM, BMP, GIF, TGA, PSD), and JPEG
// and PNG where their libraries are not built in.
bool decodeStb(const Bytes& bytes, ImageFile& image, std::string& reason);

// Checks a decoder's reported size against kMaxPixels.
bool sizeAccepted(long long width, long long height, std::string& reason);

}  // namespace Decoders
}  // namespace VorlixScan
