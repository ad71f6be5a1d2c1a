// SPDX-License-Identifier: Apache-2.0
// Layout of a fuzz_frame input: width (2 bytes, little-endian), height (2),
// flags (1), then the pixels. Width and height are taken modulo 2049, so
// 0 .. 2048; flag bits 1 and 2 negate them, flag bit 0 asks for a frame one
// byte short. The pixel bytes repeat until the frame is full (an input
// without pixels gives a light frame), and bytes past width * height are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VorlixFuzz {

struct FrameInput {
    static constexpr int maxSide = 2048;

    int width = 0;
    int height = 0;
    bool shortFrame = false;
    std::vector<unsigned char> pixels;  // width * height bytes, none when a size is 0 or less

    // `data` is borrowed for the call.
    static FrameInput parse(const uint8_t* data, size_t size);
    // The input that parses back to these pixels (width * height of them).
    static std::vector<uint8_t> make(int width, int height, const std::vector<uint8_t>& pixels);
};

}  // namespace VorlixFuzz
