// SPDX-License-Identifier: Apache-2.0
#include "tools/LightImpairments.h"

#include <algorithm>
#include <cmath>

#include "core/common/Constants.h"

namespace vorlix_eval {
namespace {

using AztecCore::Common::kPi;

// Clamps before narrowing, because the cast alone would wrap: 256 would turn into 0.
uint8_t toGray(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

void applyShadowEdge(std::vector<uint8_t>& gray, int width, int height, double x0, double y0,
                     double angleDeg, double softness, double depth) {
    const double a = angleDeg * kPi / 180.0;
    // At angle 0 the normal is (0, 1), so the shadow lies on the side where y is greater than y0.
    const double nx = -std::sin(a), ny = std::cos(a);  // normal of the edge
    // The lower bound keeps the division below defined at softness 0, where the ramp becomes a
    // hard step.
    const double half = std::max(softness, 1e-9) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = (x - x0) * nx + (y - y0) * ny;
            const double t = std::clamp((d + half) / (2 * half), 0.0, 1.0);  // 0 lit, 1 shadow
            uint8_t& p = gray[static_cast<size_t>(y) * width + x];
            // On the edge line itself d is 0 and t is 0.5, so with depth 0.6 a gray of 200 becomes
            // 200 * 0.7 = 140.
            p = toGray(p * (1.0 - depth * t));
        }
}

void invertFrame(std::vector<uint8_t>& gray) {
    for (auto& v : gray) v = static_cast<uint8_t>(255 - v);
}

void applyHighlight(std::vector<uint8_t>& gray, int width, int height, double cx, double cy,
                    double rx, double ry, double angleDeg, double strength) {
    const double a = angleDeg * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    // The larger half axis bounds the ellipse at any angle, and the extra pixel makes up for
    // truncating cx and cy.
    const int reach = static_cast<int>(std::ceil(std::max(rx, ry) * 1.3)) + 1;
    for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(height, static_cast<int>(cy) + reach); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(width, static_cast<int>(cx) + reach); ++x) {
            // Pixel position along the ellipse's own axes, in units of them, so r is 1 on the
            // ellipse; rx and ry must not be 0.
            const double u = ((x - cx) * c + (y - cy) * s) / rx, v = (-(x - cx) * s + (y - cy) * c) / ry;
            const double r = std::sqrt(u * u + v * v);
            if (r >= 1.3) continue;
            // full strength inside 0.8, fading out to the rim at 1.3
            const double w = r <= 0.8 ? 1.0 : (1.3 - r) / 0.5;
            uint8_t& p = gray[static_cast<size_t>(y) * width + x];
            // At r = 1.05 the weight is 0.5, so with strength 0.8 a gray of 100 gains 155 * 0.4
            // and becomes 162.
            p = toGray(p + (255.0 - p) * w * strength);
        }
}

vorlix_test::ModuleMatrix thermalDots(const vorlix_test::ModuleMatrix& m, int cells, double coverage,
                                      double missing, std::mt19937_64& rng, vorlix_test::ModuleMatrix* printed) {
    vorlix_test::ModuleMatrix out;
    out.width = m.width * cells;
    out.height = m.height * cells;
    out.dark.assign(static_cast<size_t>(out.width) * out.height, 0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // radius of a disc covering `coverage` of the cell, in cells
    const double radius = std::sqrt(coverage * cells * cells / kPi);
    const double centre = cells / 2.0;
    if (printed) *printed = m;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.at(x, y)) continue;
            // A missing dot uses one random draw and a printed one three, so reordering the draws
            // changes the whole pattern for a given seed.
            if (unit(rng) < missing) {
                if (printed) printed->set(x, y, false);
                continue;
            }
            // a dot printed slightly off its cell, as a print head does
            const double ox = (unit(rng) - 0.5) * 0.3 * cells, oy = (unit(rng) - 0.5) * 0.3 * cells;
            for (int v = 0; v < cells; ++v)
                for (int u = 0; u < cells; ++u) {
                    const double dx = u + 0.5 - centre - ox, dy = v + 0.5 - centre - oy;
                    // With 10 cells and coverage 0.7 the radius is about 4.72. The loops stay
                    // inside the block, so a shifted dot is cut off there and does not darken its
                    // neighbour.
                    if (dx * dx + dy * dy <= radius * radius) out.set(x * cells + u, y * cells + v, true);
                }
        }
    return out;
}

void applyTint(std::vector<uint8_t>& gray, int width, int height, double period, double angleDeg,
               int depth) {
    const double a = angleDeg * kPi / 180.0, nx = std::cos(a), ny = std::sin(a);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double phase = (x * nx + y * ny) / period;
            const double line = 0.5 + 0.5 * std::cos(2 * kPi * phase);  // 1 on a line
            uint8_t& p = gray[static_cast<size_t>(y) * width + x];
            // Squaring narrows the lines: at depth 20 a gray of 250 drops to 230 on a line but
            // only to 245 a quarter period away. Pixels at 128 or below keep their value.
            if (p > 128) p = toGray(p - depth * line * line);
        }
}

}  // namespace vorlix_eval
