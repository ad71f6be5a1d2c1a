// SPDX-License-Identifier: Apache-2.0
#include "core/math/PointF.h"

#include <cmath>

#include "core/math/PointI.h"

namespace AztecCore {
namespace Math {

// Converts from integer points, which a double represents exactly, and supplies the Euclidean
// distance and the text form of a real-valued point.
void PointF::set(const PointI& p) {
    x = p.x;
    y = p.y;
}

double PointF::dist(const PointF& p) const {
    const double dx = x - p.x, dy = y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string PointF::toString() const { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace Math
}  // namespace AztecCore
