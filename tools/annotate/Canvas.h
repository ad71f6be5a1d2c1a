// SPDX-License-Identifier: Apache-2.0
// An RGB picture to draw on: the scanned image, then lines, dots and text
// over it. Everything drawn is clipped to the picture.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace VorlixScan {
namespace Annotate {

using Colour = std::array<unsigned char, 3>;

class Canvas {
public:
    // Gray (1 channel) or RGB (3 channels) pixels, row-major; other channel
    // counts or sizes that do not match give an empty canvas.
    Canvas(int width, int height, int channels, const std::vector<unsigned char>& pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<unsigned char>& rgb() const { return rgb_; }
    bool empty() const { return rgb_.empty(); }

    // `alpha` 0..1 blends the colour over what is there.
    void dot(double x, double y, const Colour& c, double alpha = 1.0);
    void square(double x, double y, int radius, const Colour& c);
    void line(double x0, double y0, double x1, double y1, const Colour& c, int thickness);
    // Text `scale` pixels per font unit, its top-left at (x, y), on a dark
    // backing so that it shows over any image.
    void text(double x, double y, const std::string& s, const Colour& c, int scale);

private:
    void _fill(int x0, int y0, int x1, int y1, const Colour& c, double alpha);

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgb_;
};

}  // namespace Annotate
}  // namespace VorlixScan
