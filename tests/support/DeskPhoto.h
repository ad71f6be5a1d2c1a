// SPDX-License-Identifier: Apache-2.0
// Test helper: a colour photograph of a lit desk (soft gradient with
// blotches), optionally with one symbol printed in dark blue on cream paper.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ZintSymbol.h"

namespace vorlix_test {

struct DeskPhoto {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // R, G, B per pixel
};

// W x H, with `symbol` (if not null) of `module` pixels per module centred
// at (cx, cy) and turned by `angle` degrees; `seed` picks the blotches.
DeskPhoto makeDeskPhoto(int W, int H, const ModuleMatrix* symbol, double module, double cx, double cy,
                        uint32_t seed, double angle = 0.0);

}  // namespace vorlix_test
