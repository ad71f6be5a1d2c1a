// SPDX-License-Identifier: Apache-2.0
// The decoders whose libraries this build has not: each says so, and the
// loader falls back or refuses the format. Compiled with VORLIX_NO_<FORMAT>.
#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {

#if defined(VORLIX_NO_JPEG)
bool haveJpeg() { return false; }
bool decodeJpeg(const Bytes&, ImageFile&, std::string& reason) {
    reason = "built without libjpeg";
    return false;
}
#endif
#if defined(VORLIX_NO_PNG)
bool havePng() { return false; }
bool decodePng(const Bytes&, ImageFile&, std::string& reason) {
    reason = "built without libpng";
    return false;
}
#endif
#if defined(VORLIX_NO_WEBP)
bool haveWebp() { return false; }
bool decodeWebp(const Bytes&, ImageFile&, std::string& reason) {
    reason = "built without libwebp";
    return false;
}
#endif
#if defined(VORLIX_NO_HEIF)
bool haveHeif() { return false; }
bool decodeHeif(const Bytes&, ImageFile&, std::string& reason) {
    reason = "built without libheif";
    return false;
}
#endif

}  // namespace Decoders
}  // namespace VorlixScan
