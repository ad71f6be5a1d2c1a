// SPDX-License-Identifier: Apache-2.0
// Layout of a fuzz_photo input: width (2 bytes, little-endian), height (2),
// pixel format (1), then the pixel bytes. Width and height are taken modulo
// 33 (0 .. 32): the scale search enlarges crops of ten bullseye widths at 61
// scales, which takes seconds on photographs of a few hundred pixels. The
// format byte modulo 3 picks R,G,B (0), B,G,R,A (1) or one byte per pixel (2). The pixel bytes repeat
// until the image is full; an input without pixels gives a light image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VorlixFuzz {

struct PhotoInput {
    static constexpr int maxSide = 32;
    enum Format { Rgb = 0, Bgra = 1, Gray = 2 };

    int width = 0;
    int height = 0;
    Format format = Rgb;
    std::vector<unsigned char> bytes;  // bytesPerPixel(format) * width * height

    static int bytesPerPixel(Format format) { return format == Rgb ? 3 : format == Bgra ? 4 : 1; }
    // `data` is borrowed for the call.
    static PhotoInput parse(const uint8_t* data, size_t size);
    static std::vector<uint8_t> make(int width, int height, Format format,
                                     const std::vector<uint8_t>& bytes);
};

}  // namespace VorlixFuzz
