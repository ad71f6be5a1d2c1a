// SPDX-License-Identifier: Apache-2.0
#include "fuzz/ModuleInput.h"

#include "core/record/BarCode.h"
#include "fuzz/InputBytes.h"

namespace VorlixFuzz {

using AztecCore::Barcode::BarCode;

// Reads and writes the module input, and answers for the symbol's size and single modules from the
// parsed fields. The layer count indexes the size table of the subtype, so module positions depend
// on both fields.
int ModuleInput::symbolSize() const {
    return fullRange ? BarCode::ssFull[layers()] : BarCode::ssCompact[layers()];
}

bool ModuleInput::module(int x, int y) const {
    // With a side of 15, module (2, 3) is bit 2 * 15 + 3 = 33, which is bit 1 of byte 4.
    const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(symbolSize()) + static_cast<size_t>(y);
    if (bit / 8 >= moduleBits.size()) return false;
    return ((moduleBits[bit / 8] >> (bit % 8)) & 1) != 0;
}

ModuleInput ModuleInput::parse(const uint8_t* data, size_t size) {
    InputBytes in(data, size);
    ModuleInput m;
    const uint8_t flags = in.byte();
    m.fullRange = (flags & 1) != 0;
    m.quarterTurns = (flags >> 1) & 3;
    m.mirrored = (flags & 8) != 0;
    m.skipOrientation = (flags & 16) != 0;
    m.shortGrid = (flags & 32) != 0;
    // The masks depend on fullRange, so the flags are decoded first. They bound the layer count to
    // 1 .. 32 or 1 .. 4.
    m.layerField = in.byte() & (m.fullRange ? 0x1F : 0x03);
    m.codewordField = in.u16() & (m.fullRange ? 0x7FF : 0x3F);
    // Widening before the shift matters from the fifth byte on, where i * 8 reaches 32.
    for (int i = 0; i < 7; ++i) m.ringMask |= static_cast<uint64_t>(in.byte()) << (8 * i);
    size_t count = 0;
    const uint8_t* rest = in.rest(count);
    if (count > 0) m.moduleBits.assign(rest, rest + count);
    return m;
}

std::vector<uint8_t> ModuleInput::make(const ModuleInput& m) {
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>((m.fullRange ? 1 : 0) | (m.quarterTurns & 3) << 1 |
                                       (m.mirrored ? 8 : 0) | (m.skipOrientation ? 16 : 0) |
                                       (m.shortGrid ? 32 : 0)));
    out.push_back(static_cast<uint8_t>(m.layerField));
    appendU16(out, m.codewordField);
    for (int i = 0; i < 7; ++i) out.push_back(static_cast<uint8_t>(m.ringMask >> (8 * i)));
    out.insert(out.end(), m.moduleBits.begin(), m.moduleBits.end());
    return out;
}

}  // namespace VorlixFuzz
