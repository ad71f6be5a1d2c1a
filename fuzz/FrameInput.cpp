// SPDX-License-Identifier: Apache-2.0
#include "fuzz/FrameInput.h"

#include "fuzz/InputBytes.h"

namespace VorlixFuzz {

// Turns fuzz bytes into a gray frame, while make writes the same five-byte header and pixels. The
// two share one field order, so a change to either needs the other.
FrameInput FrameInput::parse(const uint8_t* data, size_t size) {
    InputBytes in(data, size);
    FrameInput frame;
    frame.width = in.u16() % (maxSide + 1);
    frame.height = in.u16() % (maxSide + 1);
    const uint8_t flags = in.byte();
    frame.shortFrame = (flags & 1) != 0;
    // Negating after the modulo reaches -2048 .. 2048.
    if (flags & 2) frame.width = -frame.width;
    if (flags & 4) frame.height = -frame.height;
    // Both signs are tested, since two negative sides would multiply to a positive area.
    const size_t area = frame.width > 0 && frame.height > 0
                            ? static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height)
                            : 0;
    frame.pixels = in.repeatRest(area, 255);
    return frame;
}

std::vector<uint8_t> FrameInput::make(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    appendU16(out, width);
    appendU16(out, height);
    out.push_back(0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace VorlixFuzz
