// SPDX-License-Identifier: Apache-2.0
#include "tests/support/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/common/Constants.h"

namespace vorlix_test {
namespace {

using AztecCore::Common::kPi;

// Module space (relative to the symbol centre) -> image, as a pinhole view of
// a plane turned by tiltX/tiltY and rotated by angle in the image plane.
struct View {
    double cx, cy, scale, ca, sa;
    double cax, sax, cay, say;  // tilt angles
    double focal;               // in modules
    double radius = 0;          // cylinder radius in modules; 0 = a plane

    void map(double u, double v, double& x, double& y) const {
        if (radius > 0) {
            // seen from far along the normal at the symbol centre
            const double X = radius * std::sin(u / radius);
            x = cx + scale * (X * ca - v * sa);
            y = cy + scale * (X * sa + v * ca);
            return;
        }
        // in-plane rotation
        double ru = u * ca - v * sa;
        double rv = u * sa + v * ca;
        // tilt: rotate the plane about the y axis, then about the x axis
        double X = ru * cax;
        double Z = ru * sax;
        double Y = rv * cay;
        Z += rv * say;
        double w = focal / (focal + Z);
        x = cx + scale * X * w;
        y = cy + scale * Y * w;
    }
};

View makeView(const ModuleMatrix& m, const RenderOptions& o) {
    View v;
    if (o.cylinderArcDeg > 0) v.radius = m.width / (o.cylinderArcDeg * kPi / 180.0);
    v.cx = o.width / 2.0 + o.offsetX;
    v.cy = o.height / 2.0 + o.offsetY;
    v.scale = o.moduleSize;
    v.ca = std::cos(o.angleDeg * kPi / 180.0);
    v.sa = std::sin(o.angleDeg * kPi / 180.0);
    v.cax = std::cos(o.tiltX * kPi / 180.0);
    v.sax = std::sin(o.tiltX * kPi / 180.0);
    v.cay = std::cos(o.tiltY * kPi / 180.0);
    v.say = std::sin(o.tiltY * kPi / 180.0);
    v.focal = 4.0 * 151;  // camera about four large symbols away
    return v;
}

// Inverse of View::map. The map is a plane projective transform of the
// rotated coordinates (ru, rv), so the inverse solves a 2 x 2 linear system.
// Returns false where the ray misses a cylinder.
bool invert(const View& v, double x, double y, double& u, double& w) {
    if (v.radius > 0) {
        const double dx = (x - v.cx) / v.scale, dy = (y - v.cy) / v.scale;
        const double X = dx * v.ca + dy * v.sa;
        w = -dx * v.sa + dy * v.ca;
        if (std::fabs(X) >= v.radius) return false;
        u = v.radius * std::asin(X / v.radius);
        return true;
    }
    const double X = (x - v.cx) / (v.scale * v.focal), Y = (y - v.cy) / (v.scale * v.focal);
    // X (f + sax ru + say rv) = cax ru and Y (f + sax ru + say rv) = cay rv
    const double a11 = v.cax - X * v.sax, a12 = -X * v.say;
    const double a21 = -Y * v.sax, a22 = v.cay - Y * v.say;
    const double det = a11 * a22 - a12 * a21;
    const double b1 = X * v.focal, b2 = Y * v.focal;
    const double ru = (b1 * a22 - a12 * b2) / det, rv = (a11 * b2 - a21 * b1) / det;
    u = ru * v.ca + rv * v.sa;
    w = -ru * v.sa + rv * v.ca;
    return true;
}

void gaussianBlur(std::vector<double>& img, int W, int H, double sigma) {
    int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& x : k) x /= sum;
    std::vector<double> tmp(img.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i) s += k[i + r] * img[y * W + std::clamp(x + i, 0, W - 1)];
            tmp[y * W + x] = s;
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i) s += k[i + r] * tmp[std::clamp(y + i, 0, H - 1) * W + x];
            img[y * W + x] = s;
        }
}

}  // namespace

void moduleToImage(const ModuleMatrix& m, const RenderOptions& o, double u, double v, double& x,
                   double& y) {
    makeView(m, o).map(u, v, x, y);
}

std::vector<uint8_t> renderFrame(const ModuleMatrix& m, const RenderOptions& o) {
    const View view = makeView(m, o);
    const int W = o.width, H = o.height, S = std::max(1, o.supersample);
    const int background = o.background < 0 ? o.light : o.background;
    // the matrix plus a quiet zone of 4 modules is light; beyond it, background
    const double halfW = m.width / 2.0, halfH = m.height / 2.0, quiet = 4.0;
    std::vector<double> img(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double acc = 0;
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx) {
                    double u, v;
                    if (!invert(view, x + (sx + 0.5) / S, y + (sy + 0.5) / S, u, v)) {
                        acc += background;
                        continue;
                    }
                    double mx = u + halfW, my = v + halfH;  // matrix coordinates
                    double value;
                    if (mx >= 0 && my >= 0 && mx < m.width && my < m.height)
                        value = m.at(static_cast<int>(mx), static_cast<int>(my)) ? o.dark : o.light;
                    else if (mx >= -quiet && my >= -quiet && mx < m.width + quiet &&
                             my < m.height + quiet)
                        value = o.light;
                    else
                        value = background;
                    if (view.radius > 0 && o.shading > 0)  // light falls off as the surface turns
                        value *= 1 - o.shading * (1 - std::cos(u / view.radius));
                    acc += value;
                }
            img[static_cast<size_t>(y) * W + x] = acc / (S * S);
        }
    if (o.blurSigma > 0) gaussianBlur(img, W, H, o.blurSigma);
    std::mt19937 rng(o.seed);
    std::normal_distribution<double> noise(0.0, o.noiseSigma > 0 ? o.noiseSigma : 1.0);
    std::vector<uint8_t> out(img.size());
    for (size_t i = 0; i < img.size(); ++i) {
        double v = img[i] + (o.noiseSigma > 0 ? noise(rng) : 0.0);
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return out;
}

}  // namespace vorlix_test
