// SPDX-License-Identifier: Apache-2.0
#include "tests/support/DeskPhoto.h"

#include <algorithm>
#include <random>

#include "tests/support/FrameRenderer.h"

namespace vorlix_test {
namespace {

// Paints a desk and, if asked, lays a printed symbol on it. The desk is a diagonal blend of two
// browns with brighter round blotches; the symbol is drawn by renderFrame as a grey patch, which
// is then recoloured and copied over the desk. One seed drives both, so equal arguments give the
// same picture.
struct Rgb {
    double r, g, b;
};

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

DeskPhoto makeDeskPhoto(int W, int H, const ModuleMatrix* symbol, double module, double cx, double cy,
                        uint32_t seed, double angle) {
    DeskPhoto p;
    p.width = W;
    p.height = H;
    p.rgb.resize(static_cast<size_t>(W) * H * 3);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Blob {
        double x, y, r, a;
    };
    std::vector<Blob> blobs;
    // Braces evaluate left to right, so each blotch takes four draws in a fixed order; reordering
    // them changes the picture for a given seed.
    for (int i = 0; i < 12; ++i) blobs.push_back({u(rng) * W, u(rng) * H, 40 + u(rng) * 300, u(rng) * 0.25});
    const Rgb deskA{120, 95, 70}, deskB{170, 150, 120};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double t = 0.5 * x / W + 0.3 * y / H;
            for (const Blob& b : blobs) {
                const double d2 = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
                if (d2 < 1) t += b.a * (1 - d2);
            }
            // Overlapping blotches can push t past 1, which would overshoot deskB.
            const Rgb c = mix(deskA, deskB, std::min(1.0, t));
            unsigned char* px = &p.rgb[(static_cast<size_t>(y) * W + x) * 3];
            px[0] = static_cast<unsigned char>(c.r);
            px[1] = static_cast<unsigned char>(c.g);
            px[2] = static_cast<unsigned char>(c.b);
        }
    if (symbol == nullptr) return p;
    // render the symbol with its quiet zone and a paper margin into a patch
    vorlix_test::RenderOptions o;
    // 8 is a quiet zone of 4 modules on both sides and 6 a paper margin of 3. 1.42 is just above
    // the square root of 2, so the square still fits when turned: 23 modules of 5 pixels give 37 *
    // 5 * 1.42, cut to 262.
    const double side = (std::max(symbol->width, symbol->height) + 8 + 6) * module * 1.42;
    o.width = static_cast<int>(side);
    o.height = static_cast<int>(side);
    o.moduleSize = module;
    o.angleDeg = angle;
    o.supersample = 2;
    o.dark = 0;
    o.light = 255;
    o.blurSigma = module > 2 ? 0.6 : 0.4;
    o.seed = seed;
    const std::vector<uint8_t> patch = vorlix_test::renderFrame(*symbol, o);
    const Rgb ink{25, 35, 90}, paper{235, 230, 215};
    const int x0 = static_cast<int>(cx - o.width / 2.0), y0 = static_cast<int>(cy - o.height / 2.0);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int X = x0 + x, Y = y0 + y;
            // Parts of the patch beyond the photo are dropped.
            if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
            const Rgb c = mix(ink, paper, patch[static_cast<size_t>(y) * o.width + x] / 255.0);
            unsigned char* px = &p.rgb[(static_cast<size_t>(Y) * W + X) * 3];
            px[0] = static_cast<unsigned char>(c.r);
            px[1] = static_cast<unsigned char>(c.g);
            px[2] = static_cast<unsigned char>(c.b);
        }
    return p;
}

}  // namespace vorlix_test
