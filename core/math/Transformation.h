// SPDX-License-Identifier: Apache-2.0
// Plane projective mapping with eight coefficients:
//   X = (a*x + b*y + c) / (g*x + h*y + 1),  Y = (d*x + e*y + f) / (g*x + h*y + 1)
#pragma once

#include "core/math/PointF.h"

namespace AztecCore {
namespace Math {

class Transformation {
public:
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;

    // Writes the image of *src into *dst (x first, then y, from src). The
    // denominator is not checked: points on the vanishing line give inf/NaN.
    void transform(const PointF* src, PointF* dst) const {
        const double x = src->x, y = src->y;
        const double w = g * x + h * y + 1.0;
        dst->x = (a * x + b * y + c) / w;
        dst->y = (d * x + e * y + f) / w;
    }
};

}  // namespace Math
}  // namespace AztecCore
