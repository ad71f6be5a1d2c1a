// SPDX-License-Identifier: Apache-2.0
// Test helper: renders a module matrix into a synthetic gray camera frame.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ZintSymbol.h"

namespace vorlix_test {

struct RenderOptions {
    int width = 640;
    int height = 480;
    double moduleSize = 5.0;   // pixels per module at the symbol centre
    double angleDeg = 0.0;     // clockwise rotation in the image
    double offsetX = 0.0;      // symbol centre relative to the frame centre, pixels
    double offsetY = 0.0;
    double tiltX = 0.0;        // perspective: degrees of turn about the vertical axis
    double tiltY = 0.0;        // and about the horizontal axis
    double cylinderArcDeg = 0; // > 0: the symbol wraps a cylinder whose axis runs along the
                               // symbol's vertical, its width spanning this arc (no tilt)
    double shading = 0;        // on a cylinder, light lost where the surface turns away (0-1)
    double blurSigma = 0.0;    // Gaussian blur, pixels
    double noiseSigma = 0.0;   // additive Gaussian noise, gray levels
    int dark = 30;
    int light = 220;
    int background = -1;       // gray outside the quiet zone; -1 = light
    int supersample = 4;       // samples per pixel axis (anti-aliasing); even, so that
                               // a module edge on a half pixel covers it by half
    uint32_t seed = 1;
};

// Module (mx, my) of the matrix covers [mx, mx + 1) x [my, my + 1) in module
// space; the symbol centre is the centre of the middle module. Everything
// outside the matrix is light (quiet zone).
std::vector<uint8_t> renderFrame(const ModuleMatrix& m, const RenderOptions& o);

// Where a module-space point (relative to the symbol centre, in modules)
// lands in the frame rendered with `o`.
void moduleToImage(const ModuleMatrix& m, const RenderOptions& o, double u, double v,
                   double& x, double& y);

}  // namespace vorlix_test
