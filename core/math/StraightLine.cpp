// SPDX-License-Identifier: Apache-2.0
#include "core/math/StraightLine.h"

namespace AztecCore {
namespace Math {

// Builds a line from two points and intersects two lines by Cramer's rule; two equal points give a
// = b = c = 0.
void StraightLine::set(const PointF& p1, const PointF& p2) {
    a = p2.y - p1.y;
    b = p1.x - p2.x;
    c = -(a * p1.x + b * p1.y);
}

void StraightLine::intersect(const StraightLine& l1, const StraightLine& l2, PointF& out) {
    double det = l1.a * l2.b - l2.a * l1.b;
    // The sign of a tiny determinant is kept, and exactly 0 counts as positive.
    if (-0.000001 < det && det < 0.000001) det = det >= 0 ? 0.000001 : -0.000001;
    out.x = (l1.b * l2.c - l2.b * l1.c) / det;
    out.y = (l1.c * l2.a - l2.c * l1.a) / det;
}

}  // namespace Math
}  // namespace AztecCore
