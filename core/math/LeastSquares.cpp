// SPDX-License-Identifier: Apache-2.0
#include "core/math/LeastSquares.h"

namespace AztecCore {
namespace Math {
namespace {

// p*q - r*s exactly in 64 bits when it fits, else in long double: the
// results then stay close instead of wrapping.
long double crossDiff(int64_t p, int64_t q, int64_t r, int64_t s) {
    int64_t pq, rs, d;
    // The builtins return true on overflow, so d is used only when both products and their
    // difference fit.
    if (!__builtin_mul_overflow(p, q, &pq) && !__builtin_mul_overflow(r, s, &rs) &&
        !__builtin_sub_overflow(pq, rs, &d))
        return static_cast<long double>(d);
    return static_cast<long double>(p) * q - static_cast<long double>(r) * s;
}

// Points that all share one x make both differences in getA 0, and 0/0 gives NaN; getAv divides by
// the spread in y instead and suits such upright edges.
double ratio(long double num, long double den) { return static_cast<double>(num / den); }

}  // namespace

void LeastSquares::addPoint(int x, int y) {
    // Widened before multiplying, as the product of two ints may not fit in an int.
    const int64_t X = x, Y = y;
    sumXY += X * Y;
    sumX += X;
    sumY += Y;
    sumXX += X * X;
    sumYY += Y * Y;
    ++count;
}

// Example: (0,1), (1,3), (2,5) give A = (3*13 - 3*9) / (3*5 - 3*3) = 12/6 = 2, and getB gives (9*5
// - 3*13) / 6 = 1.
double LeastSquares::getA() const {
    return ratio(crossDiff(count, sumXY, sumX, sumY), crossDiff(count, sumXX, sumX, sumX));
}
double LeastSquares::getB() const {
    return ratio(crossDiff(sumY, sumXX, sumX, sumXY), crossDiff(sumXX, count, sumX, sumX));
}
double LeastSquares::getAv() const {
    return ratio(crossDiff(count, sumXY, sumX, sumY), crossDiff(count, sumYY, sumY, sumY));
}
double LeastSquares::getBv() const {
    return ratio(crossDiff(sumX, sumYY, sumY, sumXY), crossDiff(sumYY, count, sumY, sumY));
}

StraightLine* LeastSquares::getLine() const {
    const double A = getA(), B = getB();
    // The two points are computed from the fit at x = 0 and x = 1; they need not be among the
    // points added.
    return new StraightLine(PointF(0.0, B), PointF(1.0, A + B));
}

StraightLine* LeastSquares::getLinev() const {
    const double A = getAv(), B = getBv();
    return new StraightLine(PointF(B, 0.0), PointF(A + B, 1.0));
}

}  // namespace Math
}  // namespace AztecCore
