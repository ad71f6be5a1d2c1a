// SPDX-License-Identifier: Apache-2.0
#include "core/math/Vector.h"

#include <cmath>

namespace AztecCore {
namespace Math {

// Componentwise arithmetic on 2-D vectors, with normalize built from length and operator/; for (3,
// 4) the length is 5 and normalize returns (0.6, 0.8), leaving its argument as it was.
double Vector::length() const { return std::sqrt(x * x + y * y); }

Vector Vector::normalize(const Vector& v) { return v / v.length(); }

Vector operator/(const Vector& v, double d) { return Vector(v.x / d, v.y / d); }
Vector operator-(const Vector& a, const Vector& b) { return Vector(a.x - b.x, a.y - b.y); }
Vector operator*(double f, const Vector& v) { return Vector(f * v.x, f * v.y); }
double operator*(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

}  // namespace Math
}  // namespace AztecCore
