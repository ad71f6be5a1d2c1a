// SPDX-License-Identifier: Apache-2.0
// Frames of symbols whose finder pattern and mode message read while their
// data cannot (tests/support/RandomDataSymbol.h). Shared by the benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/FrameRenderer.h"
#include "tests/support/RandomDataSymbol.h"
#include "tests/support/ZintSymbol.h"

namespace vorlix_bench {

// `m` rendered with `o` (its width and height the patch's), pasted into the
// gray frame `g` of width W with its top-left corner at (x0, y0); what falls
// outside the frame is dropped.
inline void pasteRender(std::vector<uint8_t>& g, int W, int H, const vorlix_test::ModuleMatrix& m,
                        const vorlix_test::RenderOptions& o, int x0, int y0) {
    const std::vector<uint8_t> patch = vorlix_test::renderFrame(m, o);
    for (int y = std::max(0, -y0); y < o.height && y0 + y < H; ++y)
        for (int x = std::max(0, -x0); x < o.width && x0 + x < W; ++x)
            g[static_cast<size_t>(y0 + y) * static_cast<size_t>(W) + static_cast<size_t>(x0 + x)] =
                patch[static_cast<size_t>(y) * static_cast<size_t>(o.width) + static_cast<size_t>(x)];
}

// The W x H frame tiled with symbols of `sizeOption` with random data, each
// at a module size drawn from [minModule, maxModule] px and its own turn; a
// quiet zone of two modules between tiles.
inline std::vector<uint8_t> tiledRandomData(int W, int H, int sizeOption, double minModule, double maxModule,
                                            uint32_t seed) {
    std::vector<uint8_t> g(static_cast<size_t>(W) * static_cast<size_t>(H), 220);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> modulePx(minModule, maxModule), turn(0, 90);
    const int side = vorlix_test::randomDataSymbol(sizeOption, 0).width;
    const int tile = static_cast<int>((side + 4) * maxModule) + 1;
    // the tiles centred on the frame, so that one lies where the camera path starts
    const int ox = (W / 2 - tile / 2) % tile - tile, oy = (H / 2 - tile / 2) % tile - tile;
    for (int ty = oy; ty < H; ty += tile)
        for (int tx = ox; tx < W; tx += tile) {
            vorlix_test::RenderOptions o;
            o.width = o.height = tile;
            o.moduleSize = modulePx(rng);
            o.angleDeg = turn(rng);
            o.supersample = 2;
            pasteRender(g, W, H, vorlix_test::randomDataSymbol(sizeOption, static_cast<uint32_t>(rng())), o, tx, ty);
        }
    return g;
}

}  // namespace vorlix_bench
