// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: a frame drawn through a pinhole camera, and what a camera and
// a screen add to it: blur that grows with the distance from the plane in
// focus, the subpixels of a screen, a band of glare.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/PinholeCamera.h"

namespace vorlix_eval {

// A frame in floating-point gray, with each pixel's depth (0 where no ray
// met the surface).
struct SceneImage {
    int width = 0, height = 0;
    std::vector<double> gray, depth;
};

// The gray of surface point (s, t) seen at `facing` (the cosine between ray
// and normal).
using SurfaceShade = std::function<double(double s, double t, double facing)>;

// Every pixel the mean of samples x samples rays through it: the shade where
// a ray meets the surface, `background` where none does.
SceneImage renderScene(const PinholeCamera& camera, const SurfaceShade& shade, double background, int samples);
// The same for several shades at once (one ray per sample for all of them),
// each with its own background: as many frames as shades, in their order.
std::vector<SceneImage> renderScenes(const PinholeCamera& camera, const std::vector<SurfaceShade>& shades,
                                     const std::vector<double>& backgrounds, int samples);

// Gaussian blur of sigma px, the edges repeated.
void gaussianBlur(std::vector<double>& gray, int width, int height, double sigma);

// Depth of field: each pixel blurred by maxSigma * |1 - focusDepth / depth| /
// spread px (spread: that ratio's largest value over the symbol), blended
// from a few uniformly blurred copies. Pixels without depth take the blur of
// the farthest.
void applyDepthBlur(SceneImage& image, double focusDepth, double spread, double maxSigma);

// A screen's pixels as a camera sees them: three vertical stripes per
// pixel, weighted as red, green and blue light add to gray, with the dark
// gaps between stripes and rows. (a, b) in screen pixels; the mean is 1.
double subpixelMask(double a, double b);

// A band of glare: a straight line through (x0, y0) at angleDeg; each pixel
// moves `strength` of the way to white at the line, falling off as a
// Gaussian of `width` px.
void applyGlareBand(SceneImage& image, double x0, double y0, double angleDeg, double width, double strength);

// Gray levels with Gaussian noise of sigma, rounded and clamped to 0-255.
std::vector<uint8_t> toGrayFrame(const SceneImage& image, double noiseSigma, uint32_t seed);

}  // namespace vorlix_eval
