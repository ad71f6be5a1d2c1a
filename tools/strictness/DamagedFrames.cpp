// SPDX-License-Identifier: Apache-2.0
#include "tools/strictness/DamagedFrames.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/DeskPhoto.h"
#include "tests/support/FrameRenderer.h"

namespace vorlix_strictness {
namespace {

using vorlix_margin::TrueSymbol;

// Draws random damage for a true symbol and renders the damaged symbol as a test picture.
// drawDamage lists the modules to flip, damagedMatrix applies the list to a fresh matrix, and
// cameraFrame or photoFrame turns that into a grey or a colour frame. Keeping the damage as a list
// lets describe print exactly what was changed. The caller's generator is the only state carried
// between calls, so a change in the number or order of draws gives different frames for the same
// seed.
double uniform(std::mt19937_64& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Both ends can be drawn, so callers pass 0 and n - 1 for an index.
int pick(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Bullseye and mode message: the compact core is 11 modules across, the
// full-range one 15.
bool inCore(const TrueSymbol& s, int x, int y) {
    // On a compact grid of 15 modules the centre is 7, and radius 5 covers 2 to 12, the 11 modules
    // of the core.
    const int c = static_cast<int>(s.grid.size()) / 2;
    const int r = s.record.subtype == AztecCore::Barcode::AztecCompact ? 5 : 7;
    return std::abs(x - c) <= r && std::abs(y - c) <= r;
}

// frame pixels a module may take so that the frame stays near 900 pixels
double moduleFor(int size, std::mt19937_64& rng) {
    // At 15 modules the upper limit is capped at 5.5, at 101 it is about 3.96, and from 115 on it
    // is 3.5, which leaves a single value to draw.
    const double most = std::min(5.5, std::max(3.5, 400.0 / size));
    return uniform(rng, 3.5, most);
}

}  // namespace

std::string Damage::describe() const {
    std::string s;
    for (const auto& f : flips) s += (s.empty() ? "" : " ") + std::to_string(f.first) + "," + std::to_string(f.second);
    return s;
}

Damage drawDamage(const TrueSymbol& symbol, std::mt19937_64& rng) {
    const int n = static_cast<int>(symbol.grid.size());
    const int k = symbol.record.K();
    std::set<std::pair<int, int>> chosen;
    Damage d;
    if (rng() & 1) {
        const int count = pick(rng, 1, k + 4);
        // Repeated positions vanish in the set and core positions are refused, so more than count
        // draws may be needed. The guard ends the loop after 50 tries per wanted module, possibly
        // with fewer flips than count.
        for (int guard = 0; static_cast<int>(chosen.size()) < count && guard < 50 * count; ++guard) {
            const int x = pick(rng, 0, n - 1), y = pick(rng, 0, n - 1);
            if (!inCore(symbol, x, y)) chosen.insert({x, y});
        }
        d.flips.assign(chosen.begin(), chosen.end());
        return d;
    }
    // a stain of one colour: only the modules of the other colour change
    const double radius = uniform(rng, 0.8, std::min(n / 4.0, 1.5 + std::sqrt(static_cast<double>(k))));
    const bool dark = (rng() & 1) != 0;
    int cx = 0, cy = 0;
    // Ends only because a symbol has modules outside its core; a grid that was all core would loop
    // forever.
    do {
        cx = pick(rng, 0, n - 1);
        cy = pick(rng, 0, n - 1);
    } while (inCore(symbol, cx, cy));
    const int r = static_cast<int>(std::ceil(radius));
    for (int x = std::max(0, cx - r); x <= std::min(n - 1, cx + r); ++x)
        for (int y = std::max(0, cy - r); y <= std::min(n - 1, cy + r); ++y) {
            const double dx = x - cx, dy = y - cy;
            // The loops cover the bounding square clipped to the grid, and this cuts it to a disc:
            // with radius 2.3, offset (2, 1) is inside (5 <= 5.29) and (2, 2) is not.
            if (dx * dx + dy * dy > radius * radius || inCore(symbol, x, y)) continue;
            // The list stays empty when the stain covers only modules that already have its
            // colour.
            if (symbol.grid[static_cast<size_t>(x)][static_cast<size_t>(y)] != dark) d.flips.push_back({x, y});
        }
    return d;
}

vorlix_test::ModuleMatrix damagedMatrix(const TrueSymbol& symbol, const Damage& damage) {
    vorlix_test::ModuleMatrix m;
    m.width = m.height = static_cast<int>(symbol.grid.size());
    m.dark.assign(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) m.set(x, y, symbol.grid[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    // Each entry inverts its module, so a position listed twice would cancel out; drawDamage lists
    // a position at most once.
    for (const auto& f : damage.flips) m.set(f.first, f.second, !m.at(f.first, f.second));
    return m;
}

GrayFrame cameraFrame(const vorlix_test::ModuleMatrix& m, std::mt19937_64& rng) {
    vorlix_test::RenderOptions o;
    o.moduleSize = moduleFor(m.width, rng);
    // turned by up to 20 degrees either way and any quarter turn, which keeps the frame small
    const int side = std::max(200, static_cast<int>((m.width + 8) * o.moduleSize * 1.3));
    // A square turned by 20 degrees needs about 1.28 times its side, which the factor 1.3 covers.
    // For 101 modules at 3.6 pixels the side is 109 * 3.6 * 1.3, cut to 510.
    o.width = side;
    o.height = side;
    o.angleDeg = 90.0 * pick(rng, 0, 3);
    // A separate statement fixes the order of the two draws; within one sum the compiler could
    // make them in either order.
    o.angleDeg += uniform(rng, -20, 20);
    o.offsetX = uniform(rng, -o.moduleSize, o.moduleSize);
    o.offsetY = uniform(rng, -o.moduleSize, o.moduleSize);
    o.tiltX = uniform(rng, -12, 12);
    o.tiltY = uniform(rng, -12, 12);
    o.blurSigma = uniform(rng, 0.3, 1.0);
    o.noiseSigma = uniform(rng, 0, 6);
    o.supersample = 2;
    o.seed = static_cast<uint32_t>(rng());
    GrayFrame f;
    f.width = o.width;
    f.height = o.height;
    f.pixels = vorlix_test::renderFrame(m, o);
    return f;
}

ColourFrame photoFrame(const vorlix_test::ModuleMatrix& m, std::mt19937_64& rng) {
    const double module = std::min(4.0, std::max(2.5, 400.0 / m.width)) * uniform(rng, 0.9, 1.1);
    // 1.42 is just over the square root of 2, so the symbol with 7 modules of margin on each side
    // fits the patch at any angle.
    const int patch = static_cast<int>((m.width + 14) * module * 1.42);
    const int w = patch + 200, h = patch + 120;
    // The centre stays half a patch from each edge: a patch of 300 gives a 500 x 420 frame, with
    // cx from 150 to 350 and cy from 150 to 270.
    const double cx = uniform(rng, patch / 2.0, w - patch / 2.0), cy = uniform(rng, patch / 2.0, h - patch / 2.0);
    const double angle = uniform(rng, -30, 30);  // before the seed, as the frames were first made
    vorlix_test::DeskPhoto p = vorlix_test::makeDeskPhoto(w, h, &m, module, cx, cy, static_cast<uint32_t>(rng()), angle);
    ColourFrame f;
    f.width = p.width;
    f.height = p.height;
    f.rgb = std::move(p.rgb);
    return f;
}

}  // namespace vorlix_strictness
