// SPDX-License-Identifier: Apache-2.0
// Layout of a fuzz_modules input:
//
//   byte 0     flags: bit 0 full-range (else compact); bits 1-2 quarter turns
//              clockwise and bit 3 mirroring of the symbol in the grid; bit 4
//              decode without the orientation marks; bit 5 hand the decoder a
//              grid whose last column is one module short
//   byte 1     layer field of the mode message (low 2 bits compact, 5 full-range)
//   bytes 2-3  data codeword field (low 6 / 11 bits), little-endian
//   bytes 4-10 mask XORed onto the 40 or 56 ring bits as read from the grid
//   rest       module bits of the symbol as encoded (before turning and
//              mirroring), column after column from the left, each column
//              from the top, least significant bit first; missing bits are light
//
// Every subtype, layer count and orientation is reachable from the first
// four bytes; the mode message written into the ring is a valid codeword for
// the fields, so the layer stage runs on every input whose mask is clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VorlixFuzz {

struct ModuleInput {
    bool fullRange = false;
    int quarterTurns = 0;
    bool mirrored = false;
    bool skipOrientation = false;
    bool shortGrid = false;
    int layerField = 0;
    int codewordField = 0;
    uint64_t ringMask = 0;
    std::vector<uint8_t> moduleBits;

    int layers() const { return layerField + 1; }
    int dataCodewords() const { return codewordField + 1; }
    // Modules per side for the layer count.
    int symbolSize() const;
    // Module (x, y) of the symbol as encoded.
    bool module(int x, int y) const;

    // `data` is borrowed for the call.
    static ModuleInput parse(const uint8_t* data, size_t size);
    static std::vector<uint8_t> make(const ModuleInput& input);
};

}  // namespace VorlixFuzz
