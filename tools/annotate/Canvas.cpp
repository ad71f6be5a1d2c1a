// SPDX-License-Identifier: Apache-2.0
#include "tools/annotate/Canvas.h"

#include <algorithm>
#include <cmath>

// the font's header defines static functions this file does not all call
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace VorlixScan {
namespace Annotate {

namespace {

// Far-off points (a corner of a symbol mostly outside the image) are
// clamped before any conversion to int.
int toPixel(double v) {
    // Converting a NaN to int is undefined, so it is caught first; a dot at -1 falls outside the
    // canvas and draws nothing.
    if (!std::isfinite(v)) return -1;
    // floor, not truncation: -0.5 gives -1 and stays off the canvas instead of landing in column
    // 0.
    return static_cast<int>(std::floor(std::clamp(v, -1e6, 1e6)));
}

}  // namespace

Canvas::Canvas(int width, int height, int channels, const std::vector<unsigned char>& pixels) {
    // A bad size, channel count or buffer length returns before any member is set.
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3)) return;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels.size() != n * static_cast<size_t>(channels)) return;
    width_ = width;
    height_ = height;
    rgb_.resize(n * 3);
    // A grey pixel is copied into all three channels, so later drawing deals with RGB only.
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < 3; ++k) rgb_[3 * i + k] = pixels[channels == 1 ? i : 3 * i + k];
}

// Both corners are inclusive. Clipping comes before any index is formed, and a rectangle wholly
// outside leaves an empty loop, so callers may pass any position.
void Canvas::_fill(int x0, int y0, int x1, int y1, const Colour& c, double alpha) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            unsigned char* p = &rgb_[3 * (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x))];
            // Blends by alpha: 220 at 0.5 over 100 gives 160. An alpha between 0 and 1 keeps the
            // result within a byte.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<unsigned char>(std::lround(alpha * c[static_cast<size_t>(k)] + (1 - alpha) * p[k]));
        }
}

void Canvas::dot(double x, double y, const Colour& c, double alpha) {
    const int px = toPixel(x), py = toPixel(y);
    _fill(px, py, px, py, c, std::clamp(alpha, 0.0, 1.0));
}

// The side is 2 * radius + 1 pixels, so radius 7 covers 15.
void Canvas::square(double x, double y, int radius, const Colour& c) {
    const int px = toPixel(x), py = toPixel(y);
    _fill(px - radius, py - radius, px + radius, py + radius, c, 1.0);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Colour& c, int thickness) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // a step of half a pixel along the longer axis leaves no gaps
    const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    // The added 1 keeps the division below from being by zero for a line of no length. A length of
    // 10 gives 21 steps, and the cap bounds the work for far-off ends.
    const int steps = static_cast<int>(std::min(2.0 * length, 4e6)) + 1;
    const int r = std::max(0, thickness / 2);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int px = toPixel(x0 + t * (x1 - x0)), py = toPixel(y0 + t * (y1 - y0));
        // _fill would clip these stamps anyway; skipping them early saves the calls.
        if (px + r < 0 || py + r < 0 || px - r >= width_ || py - r >= height_) continue;
        // Exactly `thickness` pixels a side: 3 covers px - 1 to px + 1, and 4 covers px - 2 to px
        // + 1.
        _fill(px - r, py - r, px - r + thickness - 1, py - r + thickness - 1, c, 1.0);
    }
}

void Canvas::text(double x, double y, const std::string& s, const Colour& c, int scale) {
    if (s.empty() || scale < 1) return;
    // The font functions take a non-const, zero-terminated char pointer, hence the copy.
    std::vector<char> chars(s.begin(), s.end());
    chars.push_back(0);
    // about 270 bytes a character, as the font's documentation says
    std::vector<unsigned char> quads(300 * chars.size() + 1024);
    const int count =
        stb_easy_font_print(0, 0, chars.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    const int w = stb_easy_font_width(chars.data()), h = stb_easy_font_height(chars.data());
    const int ox = toPixel(x), oy = toPixel(y);
    // A darkened box, one scaled pixel larger on each side, keeps the label legible over any
    // image.
    _fill(ox - scale, oy - scale, ox + (w + 1) * scale, oy + (h + 1) * scale, {0, 0, 0}, 0.6);
    // each quad is four vertices of x, y, z (floats) and a colour (4 bytes)
    constexpr size_t kVertex = 3 * sizeof(float) + 4;
    for (int q = 0; q < count; ++q) {
        float v[4][2];
        for (size_t k = 0; k < 4; ++k) {
            const unsigned char* at = quads.data() + (4 * static_cast<size_t>(q) + k) * kVertex;
            // Copying bytes avoids reading floats through a pointer into a byte buffer; only x and
            // y are taken.
            std::copy(at, at + 2 * sizeof(float), reinterpret_cast<unsigned char*>(v[k]));
        }
        // Taking the extremes makes the order of the four vertices irrelevant.
        const float qx0 = std::min({v[0][0], v[1][0], v[2][0], v[3][0]});
        const float qx1 = std::max({v[0][0], v[1][0], v[2][0], v[3][0]});
        const float qy0 = std::min({v[0][1], v[1][1], v[2][1], v[3][1]});
        const float qy1 = std::max({v[0][1], v[1][1], v[2][1], v[3][1]});
        // The far edge is exclusive in the font but inclusive in _fill, hence the -1: a quad from
        // 3 to 5 at scale 2 fills offsets 6 to 9.
        _fill(ox + toPixel(qx0 * scale), oy + toPixel(qy0 * scale), ox + toPixel(qx1 * scale) - 1,
              oy + toPixel(qy1 * scale) - 1, c, 1.0);
    }
}

}  // namespace Annotate
}  // namespace VorlixScan
