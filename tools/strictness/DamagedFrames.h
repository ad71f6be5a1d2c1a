// SPDX-License-Identifier: Apache-2.0
// The frames of the strictness measurement: a true symbol with modules of
// its data layers flipped (scattered, or a stain of one colour), drawn as a
// camera frame or into a desk photograph. Bullseye and mode message stay
// intact, so that every frame reaches the data stage.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ZintSymbol.h"
#include "tools/margin/MarginSymbols.h"

namespace vorlix_strictness {

struct Damage {
    std::vector<std::pair<int, int>> flips;  // modules (x, y) turned over
    std::string describe() const;            // "x,y x,y ..."
};

// Scattered flips of 1 .. K + 4 modules, or a stain whose radius grows with
// K; both reach within and beyond what the correction can take.
Damage drawDamage(const vorlix_margin::TrueSymbol& symbol, std::mt19937_64& rng);

// The symbol's matrix with `damage` applied.
vorlix_test::ModuleMatrix damagedMatrix(const vorlix_margin::TrueSymbol& symbol, const Damage& damage);

struct GrayFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
struct ColourFrame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// A camera frame: the symbol near the centre, turned, slightly tilted,
// blurred and noisy as `rng` draws it.
GrayFrame cameraFrame(const vorlix_test::ModuleMatrix& m, std::mt19937_64& rng);
// A desk photograph with the symbol somewhere in it.
ColourFrame photoFrame(const vorlix_test::ModuleMatrix& m, std::mt19937_64& rng);

}  // namespace vorlix_strictness
