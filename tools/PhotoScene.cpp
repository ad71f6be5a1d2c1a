// SPDX-License-Identifier: Apache-2.0
#include "tools/PhotoScene.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vorlix_eval {
namespace {

// Casts several rays per pixel onto a surface and averages their shades into a floating-point
// image, then alters that image in place before it is rounded to bytes. Rendering also stores a
// depth per pixel, which the depth blur later reads to choose how soft each pixel becomes; neither
// blur nor glare changes the depths. Gray stays in doubles through these steps, so rounding and
// clamping happen once, in the conversion that also adds the noise. Pixels lie row by row, at y *
// width + x.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::vector<SceneImage> renderScenes(const PinholeCamera& camera, const std::vector<SurfaceShade>& shades,
                                     const std::vector<double>& backgrounds, int samples) {
    // The shorter list sets the number of images, so k stays in range for both lists below.
    const size_t kinds = std::min(shades.size(), backgrounds.size());
    std::vector<SceneImage> out(kinds);
    const int W = camera.width(), H = camera.height(), n = std::max(1, samples);
    const size_t size = static_cast<size_t>(W) * static_cast<size_t>(H);
    for (size_t k = 0; k < kinds; ++k) {
        out[k].width = W;
        out[k].height = H;
        out[k].gray.assign(size, backgrounds[k]);
        out[k].depth.assign(size, 0.0);
    }
    std::vector<double> acc(kinds);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::fill(acc.begin(), acc.end(), 0.0);
            double depthSum = 0;
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    double s, t, depth, facing;
                    const bool hit = camera.cast(x + (sx + 0.5) / n, y + (sy + 0.5) / n, s, t, depth, facing);
                    // A miss leaves s, t, depth and facing unset, so they may be read only behind
                    // the hit test.
                    for (size_t k = 0; k < kinds; ++k) acc[k] += hit ? shades[k](s, t, facing) : backgrounds[k];
                    if (hit) {
                        depthSum += depth;
                        ++hits;
                    }
                }
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x);
            for (size_t k = 0; k < kinds; ++k) {
                out[k].gray[i] = acc[k] / (n * n);
                // Gray is divided by all n * n rays, depth by the hits alone. With n = 2 and one
                // hit at depth 50, gray is a quarter shade and three quarters background, yet
                // depth is 50 and not 12.5.
                if (hits > 0) out[k].depth[i] = depthSum / hits;
            }
        }
    return out;
}

SceneImage renderScene(const PinholeCamera& camera, const SurfaceShade& shade, double background, int samples) {
    return std::move(renderScenes(camera, {shade}, {background}, samples).front());
}

void gaussianBlur(std::vector<double>& gray, int width, int height, double sigma) {
    if (sigma <= 0.05 || width <= 0 || height <= 0) return;
    // The kernel is cut at three sigmas on each side: sigma 1 gives r = 3 and 7 weights.
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> k(static_cast<size_t>(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[static_cast<size_t>(i + r)] = std::exp(-(i * i) / (2 * sigma * sigma));
    // With weights that add up to 1, a flat area keeps its gray although the tails are cut off.
    for (double& v : k) v /= sum;
    const auto at = [width](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
    // A Gaussian splits into a pass along rows and one along columns. The row pass writes to tmp
    // because later pixels still need their neighbours' unblurred values.
    std::vector<double> tmp(gray.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i) s += k[static_cast<size_t>(i + r)] * gray[at(std::clamp(x + i, 0, width - 1), y)];
            tmp[at(x, y)] = s;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i) s += k[static_cast<size_t>(i + r)] * tmp[at(x, std::clamp(y + i, 0, height - 1))];
            gray[at(x, y)] = s;
        }
}

void applyDepthBlur(SceneImage& image, double focusDepth, double spread, double maxSigma) {
    if (maxSigma <= 0.05 || spread <= 0) return;
    constexpr int kLevels = 5;  // copies blurred by 0, 1/4 ... 1 of maxSigma
    std::vector<double> level(image.gray.size());  // each pixel's place among the copies, 0 to kLevels - 1
    for (size_t i = 0; i < level.size(); ++i) {
        const double d = image.depth[i];
        // With focusDepth 100, d 125 and spread 0.4 the share is 0.2 / 0.4 = 0.5, which is level
        // 2, the copy blurred by half of maxSigma.
        const double share = d > 0 ? std::min(1.0, std::fabs(1 - focusDepth / d) / spread) : 1.0;
        level[i] = share * (kLevels - 1);
    }
    std::vector<double> result(image.gray.size(), 0.0);
    for (int k = 0; k < kLevels; ++k) {
        std::vector<double> copy = image.gray;
        gaussianBlur(copy, image.width, image.height, maxSigma * k / (kLevels - 1));
        for (size_t i = 0; i < copy.size(); ++i) {
            // Only the two copies next to a pixel's level count, and their weights add up to 1:
            // level 2.25 takes 0.75 of copy 2 and 0.25 of copy 3.
            const double w = std::max(0.0, 1 - std::fabs(level[i] - k));
            result[i] += w * copy[i];
        }
    }
    image.gray.swap(result);
}

double subpixelMask(double a, double b) {
    // red, green, blue as they add to gray, over the aperture's share of a pixel
    static const double kStripe[3] = {0.299 * 3, 0.587 * 3, 0.114 * 3};
    constexpr double kStripeOpen = 0.8, kRowOpen = 0.85;
    const double fa = a - std::floor(a), fb = b - std::floor(b);
    if (fb >= kRowOpen) return 0;
    const double third = fa * 3;
    // For a tiny negative a, rounding can make fa exactly 1, hence third 3; the limit keeps the
    // index inside kStripe.
    const int stripe = std::min(2, static_cast<int>(third));
    if (third - stripe >= kStripeOpen) return 0;
    // The stripe weights average 1, so dividing by the open share, 0.8 * 0.85 = 0.68, makes up for
    // the dark gaps.
    return kStripe[stripe] / (kStripeOpen * kRowOpen);
}

void applyGlareBand(SceneImage& image, double x0, double y0, double angleDeg, double width, double strength) {
    // (nx, ny) is the unit normal of the line, so d below is a signed distance in pixels.
    const double a = angleDeg * kPi / 180.0, nx = -std::sin(a), ny = std::cos(a);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double d = (x - x0) * nx + (y - y0) * ny;
            const double g = strength * std::exp(-d * d / (2 * width * width));
            double& v = image.gray[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
            // Moves v by the share g of what is left up to 255: g = 0.5 lifts 55 to 155.
            v += g * (255 - v);
        }
}

std::vector<uint8_t> toGrayFrame(const SceneImage& image, double noiseSigma, uint32_t seed) {
    std::mt19937 rng(seed);
    // The distribution requires a positive deviation; the 1.0 only meets that rule, as nothing is
    // drawn when there is no noise.
    std::normal_distribution<double> noise(0.0, noiseSigma > 0 ? noiseSigma : 1.0);
    std::vector<uint8_t> out(image.gray.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const double v = image.gray[i] + (noiseSigma > 0 ? noise(rng) : 0.0);
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return out;
}

}  // namespace vorlix_eval
