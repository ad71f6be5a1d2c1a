// SPDX-License-Identifier: Apache-2.0
#include "core/math/PointI.h"

#include <cmath>

#include "core/math/Basic.h"
#include "core/math/PointF.h"

namespace AztecCore {
namespace Math {

// Does integer point arithmetic by way of double and brings results back through
// Basic::truncToInt, so that large values saturate instead of overflowing.
void PointI::set(const PointF& p) {
    x = Basic::truncToInt(p.x);
    y = Basic::truncToInt(p.y);
}

double PointI::dist(const PointI& p) const {
    // differences in 64 bits: two ints may lie more than INT_MAX apart
    const double dx = static_cast<double>(static_cast<long long>(x) - p.x);
    const double dy = static_cast<double>(static_cast<long long>(y) - p.y);
    return std::sqrt(dx * dx + dy * dy);
}

std::string PointI::toString() const { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

PointI operator-(const PointI& a, const PointI& b) {
    // Subtracted as doubles: INT_MAX - (-1) would overflow an int, but here it gives INT_MAX.
    return PointI(Basic::truncToInt(static_cast<double>(a.x) - b.x),
                  Basic::truncToInt(static_cast<double>(a.y) - b.y));
}

PointI operator*(const PointI& p, double f) {
    // Truncation is toward zero on both sides: (5,-5) * 0.5 gives (2,-2).
    return PointI(Basic::truncToInt(p.x * f), Basic::truncToInt(p.y * f));
}

}  // namespace Math
}  // namespace AztecCore
