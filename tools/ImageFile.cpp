// SPDX-License-Identifier: Apache-2.0
#include "tools/ImageFile.h"

#include <cstring>
#include <iterator>

#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace {

using Decoders::Bytes;

enum class Format { Jpeg, Png, Webp, Heif, Other };

bool startsWith(const Bytes& b, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    // The size test comes first, so input shorter than the signature is a mismatch and memcmp
    // stays inside the buffer.
    return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

// By the leading bytes, not the file name: standard input has none.
Format sniff(const Bytes& b) {
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
    if (startsWith(b, 0, "\x89PNG\r\n\x1a\n")) return Format::Png;
    // Bytes 4 to 7 of a RIFF file hold its size, so the form type is compared at offset 8.
    if (startsWith(b, 0, "RIFF") && startsWith(b, 8, "WEBP")) return Format::Webp;
    if (startsWith(b, 4, "ftyp")) {
        for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"}) {
            if (startsWith(b, 8, brand)) return Format::Heif;
        }
    }
    return Format::Other;
}

}  // namespace

bool ImageFile::load(std::istream& in, ImageFile& image, std::string& reason) {
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        reason = "empty input";
        return false;
    }
    // Drops pixels and warnings of an earlier load; on empty input the caller's image stays as it
    // was.
    image = ImageFile();
    switch (sniff(bytes)) {
    case Format::Jpeg:
        return Decoders::haveJpeg() ? Decoders::decodeJpeg(bytes, image, reason)
                                    : Decoders::decodeStb(bytes, image, reason);
    case Format::Png:
        return Decoders::havePng() ? Decoders::decodePng(bytes, image, reason)
                                   : Decoders::decodeStb(bytes, image, reason);
    case Format::Webp:
        if (Decoders::haveWebp()) return Decoders::decodeWebp(bytes, image, reason);
        reason = "WebP image, but this vorlix-scan was built without libwebp";
        return false;
    case Format::Heif:
        if (Decoders::haveHeif()) return Decoders::decodeHeif(bytes, image, reason);
        reason = "HEIF/AVIF image, but this vorlix-scan was built without libheif";
        return false;
    case Format::Other:
        break;
    }
    return Decoders::decodeStb(bytes, image, reason);
}

}  // namespace VorlixScan
