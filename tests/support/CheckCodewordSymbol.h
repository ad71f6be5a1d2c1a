// SPDX-License-Identifier: Apache-2.0
// Test helper: a libzint symbol of a given size whose payload leaves it a
// given number of check codewords (zint fills the rest of a fixed size with
// them). Header only: its users link the decoder (vorlix::core_pipeline or
// vorlix::reader); the helper library itself does not.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/decoder/ModuleDecoding.h"
#include "tests/support/ZintSymbol.h"

namespace vorlix_test {

// Capital letters drawn from `seed`.
inline std::string letters(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + rng() % 26);
    return s;
}

// zint's symbol of `option` (1-4 compact, 5-36 full-range) whose payload
// of letters leaves `checks` check codewords; empty when none does.
inline ModuleMatrix withChecks(int option, int checks, std::string& payload) {
    for (size_t n = 1; n < 400; ++n) {
        const std::string p = letters(n, static_cast<uint32_t>(option));
        const ModuleMatrix m = encodeAztec(p, option);
        if (m.empty()) break;
        std::vector<std::vector<bool>> columns(static_cast<size_t>(m.width), std::vector<bool>(m.height));
        for (int x = 0; x < m.width; ++x)
            for (int y = 0; y < m.height; ++y) columns[x][y] = m.at(x, y);
        if (AztecCore::Barcode::decodeModules(columns).checkCodewords == checks) {
            payload = p;
            return m;
        }
    }
    return {};
}

}  // namespace vorlix_test
