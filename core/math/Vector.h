// SPDX-License-Identifier: Apache-2.0
// Real 2-D vector.
#pragma once

#include "core/math/PointF.h"

namespace AztecCore {
namespace Math {

// Pair of doubles with two styles of arithmetic: set, sub and div change the object in place,
// while normalize and the free operators leave their operands alone and return a new value.
class Vector {
public:
    double x = 0.0;
    double y = 0.0;

    Vector() = default;
    Vector(double x_, double y_) : x(x_), y(y_) {}

    double getX() const { return x; }
    double getY() const { return y; }
    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    void set(const PointF& p) { x = p.x; y = p.y; }
    // After set(p), sub(q) leaves the vector from q to p.
    void sub(const PointF& p) { x -= p.x; y -= p.y; }
    void div(double d) { x /= d; y /= d; }
    double length() const;
    static double length(const Vector& v) { return v.length(); }
    // A zero vector gives non-finite components.
    static Vector normalize(const Vector& v);
};

Vector operator/(const Vector& v, double d);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(double f, const Vector& v);
double operator*(const Vector& a, const Vector& b);  // dot product

}  // namespace Math
}  // namespace AztecCore
