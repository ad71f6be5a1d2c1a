// SPDX-License-Identifier: Apache-2.0
// The cases of the second-pass sweep: compact symbols over layers, module
// size and angle; module sizes 2-30 px on two frame sizes; rotations 0-90
// degrees; offsets from the frame centre. Shared by the sweep tool, which
// tabulates them, and the golden-result tool, which records every reading.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/roundtrip/RoundTripCase.h"

namespace roundtrip {

inline Case sweepBase(uint32_t seed) {
    Case c;
    c.blur = 0.3;
    c.noise = 2;
    c.seed = seed;
    return c;
}

// Whether the turned symbol with a two-module quiet zone fits the frame.
inline bool sweepFits(int option, double ms, double angle, int height) {
    const double side = (symbolSide(option) + 4) * ms;
    const double a = angle * 3.14159265358979 / 180.0;
    return side * (std::fabs(std::cos(a)) + std::fabs(std::sin(a))) <= height - 4;
}

inline Case compactSweepCase(int layers, int ms, int angle) {
    Case c = sweepBase(static_cast<uint32_t>(100000 + 1000 * layers + 10 * ms + angle / 15));
    c.sizeOption = layers;
    c.moduleSize = ms;
    c.angle = angle;
    c.mirrored = (angle / 15) % 2 == 1;
    return c;
}

inline Case moduleSweepCase(int width, int height, int ms, int option, int angle) {
    Case c = sweepBase(static_cast<uint32_t>(200000 + 1000 * ms + 10 * option + angle / 5));
    c.width = width;
    c.height = height;
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = angle;
    return c;
}

inline Case angleSweepCase(int angle, int ms, int option) {
    Case c = sweepBase(static_cast<uint32_t>(300000 + 1000 * angle + 10 * option + ms));
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = angle;
    return c;
}

inline Case offsetSweepCase(int dx, int dy, int option, int ms) {
    Case c = sweepBase(static_cast<uint32_t>(400000 + 10000 * (dy + 48) / 24 + 1000 * (dx + 48) / 24 +
                                             10 * option + ms));
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = 10;
    c.offsetX = dx;
    c.offsetY = dy;
    return c;
}

constexpr int moduleSweepOptions[] = {1, 2, 5, 7};  // compact 1 and 2 layers, full-range 1 and 3 layers
constexpr int angleSweepOptions[] = {2, 7, 14};
constexpr int offsetSweepOptions[] = {1, 2, 5, 6};
constexpr int moduleSweepFrames[2][2] = {{640, 480}, {1280, 720}};

// Every case of the four sweeps, in the order the sweep tool reads them.
inline std::vector<Case> allSweepCases() {
    std::vector<Case> cases;
    for (int layers = 1; layers <= 4; ++layers)
        for (int ms = 3; ms <= 10; ++ms)
            for (int a = 0; a < 90; a += 15) cases.push_back(compactSweepCase(layers, ms, a));
    for (const auto& fr : moduleSweepFrames)
        for (int ms = 2; ms <= 30; ++ms)
            for (const int option : moduleSweepOptions)
                for (const int angle : {0, 20, 35})
                    if (sweepFits(option, ms, angle, fr[1]))
                        cases.push_back(moduleSweepCase(fr[0], fr[1], ms, option, angle));
    for (int a = 0; a <= 90; ++a)
        for (const int ms : {3, 4})
            for (const int option : angleSweepOptions) cases.push_back(angleSweepCase(a, ms, option));
    for (int dy = -48; dy <= 48; dy += 24)
        for (int dx = -48; dx <= 48; dx += 24)
            for (const int option : offsetSweepOptions)
                for (const int ms : {3, 4}) cases.push_back(offsetSweepCase(dx, dy, option, ms));
    return cases;
}

}  // namespace roundtrip
