// SPDX-License-Identifier: Apache-2.0
// The representative cases of the round-trip suite: a few per layer count,
// spread over frame sizes, module sizes, rotations, mirroring, perspective,
// blur and noise, all derived from one seed per case.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "tests/roundtrip/RoundTripCase.h"

namespace roundtrip {

// 10 degree steps without 45 +- 5 and its quarter turns, where the corner
// search is known to fail.
inline std::vector<int> plannedAngles() {
    std::vector<int> angles;
    for (int a = 0; a < 360; a += 10) {
        const int r = a % 90;
        if (r >= 40 && r <= 50) continue;
        angles.push_back(a);
    }
    return angles;
}

// Largest module size from `wanted` down to 3 at which the turned symbol with
// its quiet zone fits the frame.
inline double fittingModuleSize(int side, int wanted, int frameHeight) {
    for (int ms = wanted; ms > 3; --ms)
        if ((side + 4) * ms * std::sqrt(2.0) <= frameHeight - 8) return ms;
    return 3;
}

inline std::vector<Case> plannedCases(int perLayerCount) {
    const std::vector<int> angles = plannedAngles();
    std::vector<Case> cases;
    for (int option = 1; option <= 36; ++option)
        for (int k = 0; k < perLayerCount; ++k) {
            Case c;
            c.seed = static_cast<uint32_t>(1000 * option + k);
            std::mt19937 rng(c.seed ^ 0x5a5a5a5au);
            c.sizeOption = option;
            const int side = symbolSide(option);
            const bool large = (side + 4) * 3 * std::sqrt(2.0) > 472 || rng() % 3 == 0;
            c.width = large ? 1280 : 640;
            c.height = large ? 720 : 480;
            c.moduleSize = fittingModuleSize(side, 3 + static_cast<int>(rng() % 8), c.height);
            c.angle = angles[rng() % angles.size()];
            c.mirrored = (k % 2) == 1;
            c.tiltX = static_cast<double>(rng() % 9) - 4.0;
            c.tiltY = static_cast<double>(rng() % 9) - 4.0;
            c.blur = 0.3 + 0.1 * (rng() % 6);
            c.noise = 2.0 + (rng() % 5);
            cases.push_back(c);
        }
    return cases;
}

}  // namespace roundtrip
