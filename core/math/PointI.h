// SPDX-License-Identifier: Apache-2.0
// Integer point in image pixels.
#pragma once

#include <string>

namespace AztecCore {
namespace Math {

class PointF;

class PointI {
public:
    int x = 0;
    int y = 0;

    PointI() = default;
    PointI(int x_, int y_) : x(x_), y(y_) {}

    int getX() const { return x; }
    int getY() const { return y; }
    void setX(int v) { x = v; }
    void setY(int v) { y = v; }
    void set(int x_, int y_) { x = x_; y = y_; }
    void set(const PointI& p) { x = p.x; y = p.y; }
    // Truncates toward zero; NaN gives 0 and out-of-range values saturate.
    void set(const PointF& p);
    double dist(const PointI& p) const;
    // "(x,y)" in decimal
    std::string toString() const;
};

PointI operator-(const PointI& a, const PointI& b);
// Each product in double precision, truncated toward zero (saturating).
PointI operator*(const PointI& p, double f);

}  // namespace Math
}  // namespace AztecCore
