// SPDX-License-Identifier: Apache-2.0
// Running least-squares line fit over integer points.
#pragma once

#include <cstdint>

#include "core/math/StraightLine.h"

namespace AztecCore {
namespace Math {

class LeastSquares {
public:
    // 64-bit sums: a 32-bit sum of x^2 passes 2^31 at about a thousand
    // points of a 1280-pixel frame.
    int64_t sumXY = 0;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t sumXX = 0;
    int64_t sumYY = 0;
    int64_t count = 0;

    void addPoint(int x, int y);

    double getA() const;   // slope of y = A*x + B
    double getB() const;   // intercept of y = A*x + B
    double getAv() const;  // slope of x = Av*y + Bv
    double getBv() const;  // intercept of x = Av*y + Bv

    // New lines owned by the caller: through (0, B) and (1, A + B), and
    // through (Bv, 0) and (Av + Bv, 1).
    StraightLine* getLine() const;
    StraightLine* getLinev() const;
};

}  // namespace Math
}  // namespace AztecCore
