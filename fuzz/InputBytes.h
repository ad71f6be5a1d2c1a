// SPDX-License-Identifier: Apache-2.0
// Reads a fuzz input front to back; past its end every read gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VorlixFuzz {

class InputBytes {
public:
    // `data` is borrowed and must outlive the reader.
    InputBytes(const uint8_t* data, size_t size) : data(data), size(data ? size : 0) {}

    uint8_t byte() { return position < size ? data[position++] : 0; }
    int u16() {
        const int low = byte();
        return low | (byte() << 8);
    }
    // `count` bytes: the unread rest repeated, or `fill` when nothing is left.
    std::vector<unsigned char> repeatRest(size_t count, unsigned char fill) {
        std::vector<unsigned char> out(count, fill);
        const size_t left = size - position;
        if (left == 0) return out;
        for (size_t i = 0; i < count; ++i) out[i] = data[position + i % left];
        position = size;
        return out;
    }
    // The unread rest, without copying; borrowed from the input.
    const uint8_t* rest(size_t& count) {
        count = size - position;
        const uint8_t* p = data ? data + position : nullptr;
        position = size;
        return p;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

inline void appendU16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace VorlixFuzz
