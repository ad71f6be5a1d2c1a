// SPDX-License-Identifier: Apache-2.0
// Test helper: several symbols in one gray frame, each rendered on a tile of
// its own (FrameRenderer) and laid on a light background, some of them
// light on a dark patch.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace vorlix_test {

struct PlacedSymbol {
    ModuleMatrix matrix;
    std::string payload;
    double moduleSize = 4.0;
    double angleDeg = 0.0;
    double centreX = 0, centreY = 0;  // frame pixels
    bool lightOnDark = false;
};

struct SymbolSheet {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height
    std::vector<PlacedSymbol> symbols;
};

// Half the side of the square tile that holds a symbol at any angle with a
// quiet zone of two modules.
double tileReach(const PlacedSymbol& s);

// The symbols drawn into a width x height frame of gray `background`; each
// tile's render gets `blurSigma`, `noiseSigma` and a seed of its own from
// `seed`. Tiles that overlap the frame edge are cut.
SymbolSheet renderSheet(int width, int height, std::vector<PlacedSymbol> symbols, double blurSigma = 0,
                        double noiseSigma = 0, uint32_t seed = 1);

// Centres for `count` tiles of reach up to `reach` in a grid of cells over
// the frame, each moved at random within its cell; empty when they do not fit.
std::vector<std::pair<double, double>> gridCentres(int width, int height, int count, double reach,
                                                   std::mt19937_64& rng);

}  // namespace vorlix_test
