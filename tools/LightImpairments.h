// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: what light, screens and print do to a symbol: shadow edges,
// inverted polarity, specular highlights, thermal dots with a security tint.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/ZintSymbol.h"

namespace vorlix_eval {

// A straight shadow edge through (x0, y0) at `angleDeg`: the far side keeps
// 1 - depth of its brightness, with a linear ramp `softness` px wide.
void applyShadowEdge(std::vector<uint8_t>& gray, int width, int height, double x0, double y0,
                     double angleDeg, double softness, double depth);

// Light on dark: every gray value v becomes 255 - v.
void invertFrame(std::vector<uint8_t>& gray);

// A specular highlight: an ellipse around (cx, cy) with half axes rx, ry,
// turned by angleDeg; its core moves every gray value `strength` (0-1) of
// the way to white, and it fades out at its rim.
void applyHighlight(std::vector<uint8_t>& gray, int width, int height, double cx, double cy,
                    double rx, double ry, double angleDeg, double strength);

// Thermal print: each module becomes a `cells` x `cells` block; a dark
// module is a round dot covering about `coverage` of its block (0.55-0.9),
// `missing` of the dots are not printed at all. Returns the matrix to draw
// at 1 / cells of the module size; `printed`, when given, receives `m`
// with the dots left out made light.
vorlix_test::ModuleMatrix thermalDots(const vorlix_test::ModuleMatrix& m, int cells, double coverage,
                                      double missing, std::mt19937_64& rng,
                                      vorlix_test::ModuleMatrix* printed = nullptr);

// A pale diagonal security pattern over the light parts of the frame: the
// lines are `depth` gray levels darker, `period` px apart.
void applyTint(std::vector<uint8_t>& gray, int width, int height, double period, double angleDeg,
               int depth);

}  // namespace vorlix_eval
