// SPDX-License-Identifier: Apache-2.0
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/math/Basic.h"
#include "core/math/LeastSquares.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/PointF.h"
#include "core/math/PointI.h"
#include "core/math/StraightLine.h"
#include "core/math/Vector.h"

using namespace AztecCore::Math;

// Pins the number rules of points, clipping, lines, line fits and vectors with small cases that
// can be worked by hand. Lines are held as a*x + b*y + c = 0 and the fits hand back the same form,
// so the sign of that sum gives the side of a point for both. The tests share no state and may run
// in any order.
TEST(Points, ConversionsTruncateTowardZero) {
    PointI p;
    p.set(PointF(3.99, -3.99));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -3);
    p.set(PointF(2.9, -1.5));
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -1);
    // The product is about -9.43: truncation gives -9 where rounding down would give -10.
    EXPECT_EQ((PointI(-11, 0) * 0.8571428571428571).x, -9);
    EXPECT_EQ((PointI(-11, 0) * 0.9090909090909091).x, -10);
    EXPECT_EQ((PointI(7, 3) - PointI(2, 5)).toString(), "(5,-2)");
    EXPECT_EQ(PointF(1.5, -2).toString(), "(1.500000,-2.000000)");
    EXPECT_DOUBLE_EQ(PointF(0, 0).dist(PointF(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(PointI(0, 0).dist(PointI(3, 4)), 5.0);
}

TEST(Points, ConversionsOfUnrepresentableValuesAreDefined) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PointI p;
    // Casting NaN or an out-of-range double to int is undefined in C++, so NaN must become 0 and
    // the others stop at the nearest int limit.
    p.set(PointF(nan, inf));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, INT_MAX);
    p.set(PointF(-1e300, 3e9));
    EXPECT_EQ(p.x, INT_MIN);
    EXPECT_EQ(p.y, INT_MAX);
    EXPECT_EQ((PointI(INT_MAX, INT_MIN) * 2.0).x, INT_MAX);
    EXPECT_EQ((PointI(INT_MAX, INT_MIN) * 2.0).y, INT_MIN);
    // Fits, since dropping the fraction leaves INT_MIN; 2147483648.0 is already one past INT_MAX.
    EXPECT_TRUE(Basic::fitsInt(-2147483648.9));
    EXPECT_FALSE(Basic::fitsInt(2147483648.0));
    EXPECT_FALSE(Basic::fitsInt(nan));
    EXPECT_FALSE(Basic::fitsInt(-inf));
}

TEST(Basic, ClipTestsLowFirst) {
    EXPECT_EQ(Basic::clip(5, 0, 3), 3);
    EXPECT_EQ(Basic::clip(-1, 0, 3), 0);
    // With crossed limits the low one wins: 2 is below 3, so 3 is returned before the high limit 1
    // counts.
    EXPECT_EQ(Basic::clip(2, 3, 1), 3);
    EXPECT_EQ(Basic::clip(2, 0, 3), 2);
}

TEST(StraightLine, SidesAndIntersections) {
    StraightLine l(PointF(0, 0), PointF(2, 0));
    EXPECT_DOUBLE_EQ(l.a, 0);
    EXPECT_DOUBLE_EQ(l.b, -2);
    EXPECT_DOUBLE_EQ(l.c, 0);
    EXPECT_EQ(LinearAlgebra::sideOfLine(l, PointF(1, 1)), -1);
    EXPECT_EQ(LinearAlgebra::sideOfLine(l, PointF(1, -1)), 1);
    // The sum is -2 * 0.00004 = -0.00008, near enough to zero to count as on the line.
    EXPECT_EQ(LinearAlgebra::sideOfLine(l, PointF(1, 0.00004)), 0);
    StraightLine diag(PointF(-1, -1), PointF(1, 1));
    EXPECT_EQ(LinearAlgebra::sideOfLine(diag, PointF(0, -1)), 1);
    EXPECT_EQ(LinearAlgebra::sideOfLine(diag, PointF(0, 1)), -1);

    PointF p;
    StraightLine::intersect(StraightLine(PointF(0, 0), PointF(1, 1)),
                            StraightLine(PointF(0, 1), PointF(1, 0)), p);
    EXPECT_DOUBLE_EQ(p.x, 0.5);
    EXPECT_DOUBLE_EQ(p.y, 0.5);
    // a line with itself: the determinant floor avoids a division by zero
    StraightLine::intersect(diag, diag, p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    // nearly parallel lines: a finite point far away
    StraightLine::intersect(StraightLine(PointF(0, 0), PointF(1000, 0)),
                            StraightLine(PointF(0, 1), PointF(1000, 1.0000000001)), p);
    // The exact crossing is near x = -1e13; only a finite, distant value is required, which leaves
    // room for the determinant floor.
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_GT(std::fabs(p.x), 1e5);
}

TEST(LeastSquares, BothFits) {
    LeastSquares fy;
    fy.addPoint(0, 1);
    fy.addPoint(1, 3);
    fy.addPoint(2, 5);
    EXPECT_DOUBLE_EQ(fy.getA(), 2.0);
    EXPECT_DOUBLE_EQ(fy.getB(), 1.0);
    // The caller owns the returned line, hence the unique_ptr. y = 2x + 1 comes back as 2x - y + 1
    // = 0.
    std::unique_ptr<StraightLine> line(fy.getLine());
    EXPECT_DOUBLE_EQ(line->a, 2.0);
    EXPECT_DOUBLE_EQ(line->b, -1.0);
    EXPECT_DOUBLE_EQ(line->c, 1.0);

    // Here x is fitted as a function of y, x = 2y + 1, a form that can also describe vertical
    // lines. (7, 3) satisfies it.
    LeastSquares fx;
    fx.addPoint(1, 0);
    fx.addPoint(3, 1);
    fx.addPoint(5, 2);
    EXPECT_DOUBLE_EQ(fx.getAv(), 2.0);
    EXPECT_DOUBLE_EQ(fx.getBv(), 1.0);
    std::unique_ptr<StraightLine> v(fx.getLinev());
    EXPECT_EQ(LinearAlgebra::sideOfLine(*v, PointF(7, 3)), 0);
}

TEST(LeastSquares, LargeSumsStayExact) {
    // a 2000-pixel wide band: 32-bit sums of x^2 would wrap long before this
    LeastSquares f;
    // The squares of x add up to about 6.4e10, beyond 32 bits. The three offsets average 1, which
    // makes the intercept 1001.
    for (int x = 0; x < 4000; ++x)
        for (int dy = 0; dy < 3; ++dy) f.addPoint(x, 3 * x + 1000 + dy);
    EXPECT_NEAR(f.getA(), 3.0, 1e-9);
    EXPECT_NEAR(f.getB(), 1001.0, 1e-6);
}

TEST(Vector, Arithmetic) {
    Vector v(3, 4);
    EXPECT_DOUBLE_EQ(v.length(), 5);
    Vector n = Vector::normalize(v);
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ((Vector(1, 2) * Vector(3, 4)), 11);
    EXPECT_DOUBLE_EQ((2.0 * v - Vector(1, 1)).y, 7);
    // sub and div change v in place: (3, 4) becomes (2, 3), then (1, 1.5).
    v.sub(PointF(1, 1));
    v.div(2);
    EXPECT_DOUBLE_EQ(v.x, 1);
    // Normalising a default vector gives a non-finite result and no exception, so callers must
    // rule that case out themselves.
    EXPECT_FALSE(std::isfinite(Vector::normalize(Vector()).x));
}
