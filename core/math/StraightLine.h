// SPDX-License-Identifier: Apache-2.0
// The line a*x + b*y + c = 0 (coefficients not normalised).
#pragma once

#include "core/math/PointF.h"

namespace AztecCore {
namespace Math {

class StraightLine {
public:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    StraightLine() = default;
    StraightLine(const PointF& p1, const PointF& p2) { set(p1, p2); }

    // a = p2.y - p1.y, b = p1.x - p2.x, c = -(a*p1.x + b*p1.y)
    void set(const PointF& p1, const PointF& p2);

    // Nearly parallel lines (|det| < 1e-6) use a determinant of +-1e-6, so
    // the point lies far away but is never a division by zero.
    static void intersect(const StraightLine& l1, const StraightLine& l2, PointF& out);
};

}  // namespace Math
}  // namespace AztecCore
