// SPDX-License-Identifier: Apache-2.0
#include "tools/decoders/Decoders.h"

namespace VorlixScan {
namespace Decoders {

// Refuses an image without pixels or with too many, giving the reason.
bool sizeAccepted(long long width, long long height, std::string& reason) {
    if (width <= 0 || height <= 0) {
        reason = "image has no pixels";
        return false;
    }
    // Dividing avoids overflow in width * height; height is positive here. Were the limit 100,
    // height 30 would allow width 3.
    if (width > kMaxPixels / height) {
        reason = "image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

}  // namespace Decoders
}  // namespace VorlixScan
