// SPDX-License-Identifier: Apache-2.0
#include "fuzz/PhotoInput.h"

#include "fuzz/InputBytes.h"

namespace VorlixFuzz {

// Turns fuzz bytes into a small image of one of three pixel formats, and make writes the same
// layout back. The format is read before the pixels because it sets how many bytes they need.
PhotoInput PhotoInput::parse(const uint8_t* data, size_t size) {
    InputBytes in(data, size);
    PhotoInput photo;
    photo.width = in.u16() % (maxSide + 1);
    photo.height = in.u16() % (maxSide + 1);
    photo.format = static_cast<Format>(in.byte() % 3);
    // At most 4 * 32 * 32 = 4096 bytes; a zero side gives none.
    const size_t count = static_cast<size_t>(bytesPerPixel(photo.format)) *
                         static_cast<size_t>(photo.width) * static_cast<size_t>(photo.height);
    photo.bytes = in.repeatRest(count, 255);
    return photo;
}

std::vector<uint8_t> PhotoInput::make(int width, int height, Format format,
                                      const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    appendU16(out, width);
    appendU16(out, height);
    out.push_back(static_cast<uint8_t>(format));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

}  // namespace VorlixFuzz
