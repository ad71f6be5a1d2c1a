// SPDX-License-Identifier: Apache-2.0
// Real-valued point in image pixels (or module coordinates).
#pragma once

#include <string>

namespace AztecCore {
namespace Math {

class PointI;

class PointF {
public:
    double x = 0.0;
    double y = 0.0;

    PointF() = default;
    PointF(double x_, double y_) : x(x_), y(y_) {}

    double getX() const { return x; }
    double getY() const { return y; }
    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    void set(double x_, double y_) { x = x_; y = y_; }
    void set(const PointF& p) { x = p.x; y = p.y; }
    void set(const PointI& p);
    double dist(const PointF& p) const;
    // "(x,y)" with six decimals each
    std::string toString() const;
};

}  // namespace Math
}  // namespace AztecCore
