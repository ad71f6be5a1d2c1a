// SPDX-License-Identifier: Apache-2.0
// Test helper: a symbol whose finder pattern and mode message read while its
// data cannot, a libzint symbol with its data modules replaced by random
// ones. Every attempt on it reaches the codeword correction and fails there,
// the most a reader can spend on a symbol in view.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/ZintSymbol.h"

namespace vorlix_test {

// zint's size option (1-4 compact, 5-36 full-range with 1-32 layers) of a
// symbol with random data. The bullseye, its mode message and (full-range)
// the reference grid stay as encoded.
inline ModuleMatrix randomDataSymbol(int sizeOption, uint32_t seed) {
    ModuleMatrix m = encodeAztec("random data " + std::to_string(seed), sizeOption);
    const bool compact = sizeOption <= 4;
    const int c = m.width / 2, core = compact ? 5 : 7;
    std::mt19937 rng(seed);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (std::max(std::abs(x - c), std::abs(y - c)) <= core) continue;
            if (!compact && ((x - c) % 16 == 0 || (y - c) % 16 == 0)) continue;
            m.set(x, y, (rng() & 1) != 0);
        }
    return m;
}

}  // namespace vorlix_test
