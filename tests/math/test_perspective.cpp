// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "core/math/LinearAlgebra.h"
#include "core/math/Matrix.h"
#include "core/math/Transformation.h"

using Aztec::Math::Matrix;
using namespace AztecCore::Math;

namespace {

// Checks the linear solver, its errors, and the mapping that carries four points onto four others.
// The helpers build matrices as shared lists of shared rows and flatten a one-column result for
// comparison. Solver cases go from literal rows through solveLinear to a column or an expected
// exception. The mapping cases apply the computed transformation to points and compare where they
// land, and the last test checks the two equation rows that one point pair contributes.
Matrix::RowList rows(std::initializer_list<std::initializer_list<double>> values) {
    auto list = std::make_shared<std::vector<Matrix::Row>>();
    for (auto r : values) list->push_back(std::make_shared<std::vector<double>>(r));
    return list;
}

std::vector<double> column(const Matrix::RowList& x) {
    std::vector<double> out;
    // Only the first entry of each row is taken, so a wider result would pass unnoticed; an empty
    // row throws.
    for (const auto& r : *x) out.push_back(r->at(0));
    return out;
}

template <class E>
void expectThrowText(const Matrix::RowList& A, const Matrix::RowList& B, const char* text) {
    try {
        Matrix::solveLinear(A, B);
        // Reached only if the solver returned normally. An exception of another type is not caught
        // here and fails the test through the framework.
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_STREQ(e.what(), text);
    }
}

}  // namespace

TEST(Matrix, SolvesWithPivoting) {
    // The zero in the top left corner cannot serve as pivot, so the rows must be swapped: the
    // equations read x2 = 2 and x1 = 3.
    EXPECT_EQ(column(Matrix::solveLinear(rows({{0, 1}, {1, 0}}), rows({{2}, {3}}))),
              (std::vector<double>{3, 2}));
    auto x = column(Matrix::solveLinear(rows({{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}), rows({{5}, {-2}, {9}})));
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 1, 1e-12);
    EXPECT_NEAR(x[2], 2, 1e-12);
    // two equal rows: a pivot of 1e-20 instead of an exception
    auto s = column(Matrix::solveLinear(rows({{1, 2}, {1, 2}}), rows({{1}, {1}})));
    // Elimination leaves 0 * x2 = 0 in the second row; with the tiny pivot x2 becomes 0 / 1e-20 =
    // 0, and then x1 = 1.
    EXPECT_NEAR(s[0], 1, 1e-12);
    EXPECT_NEAR(s[1], 0, 1e-12);
    // arguments are not changed
    auto A = rows({{0, 1}, {1, 0}});
    Matrix::solveLinear(A, rows({{2}, {3}}));
    // Rows are shared pointers, so a swap or elimination done on the caller's rows would show up
    // here as a 1.
    EXPECT_EQ((*A)[0]->at(0), 0.0);
}

TEST(Matrix, NanInAColumnDoesNotLeaveThePivotUnset) {
    const double nan = std::nan("");
    // NaN compares false with everything, so a search for the largest entry may find no row at
    // all. Only the size is checked because the values carry no meaning.
    auto x = column(Matrix::solveLinear(rows({{nan, 1}, {nan, 2}}), rows({{1}, {2}})));
    EXPECT_EQ(x.size(), 2u);  // reached without an undefined pivot
}

TEST(Matrix, ShapeErrorsCarryTheirTexts) {
    expectThrowText<Aztec::Math::MatrixNotSquareException>(
        rows({{1, 2, 3}, {4, 5, 6}}), rows({{1}, {2}}), "To do this operation, matrix must be a square matrix !");
    expectThrowText<Aztec::Math::MatrixDimensionException>(
        rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), rows({{1}, {2}}),
        "Dimension of the two matrices not suitable for this operation !");
    expectThrowText<Aztec::Math::MatrixDimensionException>(
        rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), rows({{1, 1}, {2, 2}, {3, 3}}),
        "Dimension of the two matrices not suitable for this operation !");
    // A row of zeros is refused as singular, unlike the two equal rows above, which are solved
    // with the tiny pivot.
    expectThrowText<Aztec::Math::MatrixSingularException>(
        rows({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}), rows({{1}, {2}, {3}}),
        "Matrix is singular this operation cannot continue !");
    // An empty matrix gives the standard out_of_range, not one of the matrix exceptions, so a
    // handler for those alone misses it.
    EXPECT_THROW(Matrix::solveLinear(std::make_shared<std::vector<Matrix::Row>>(), rows({{1}})),
                 std::out_of_range);
    int r = 0, c = 0;
    // Reports the last valid indices, not the counts: 8 rows by 1 column gives 7 and 0.
    Matrix::findRowAndColumn(Matrix(8, 1).getMatrix(), r, c);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 0);
    Matrix m(2, 2);
    EXPECT_THROW(m.getMatrixValue(2, 0), std::out_of_range);
    EXPECT_THROW(m.setMatrixValue(0, -1, 1.0), std::out_of_range);
}

TEST(Transformation, WorkedMappings) {
    PointF out;
    // A default transformation is not the identity: it sends (7, -2) to the origin.
    Transformation none;
    PointF in(7, -2);
    none.transform(&in, &out);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);

    Transformation id = LinearAlgebra::calc4PointsTransformation(
        PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1), PointF(0, 0), PointF(1, 0), PointF(1, 1),
        PointF(0, 1));
    EXPECT_NEAR(id.a, 1, 1e-12);
    EXPECT_NEAR(id.e, 1, 1e-12);
    for (double v : {id.b, id.c, id.d, id.f, id.g, id.h}) EXPECT_NEAR(v, 0, 1e-12);

    // The side grows from 6 to 60, a scale of 10, so the centre (0, 0) lands at 100 + 3 * 10 = 130
    // on both axes. Square onto square needs no perspective, hence g and h are 0.
    Transformation sq = LinearAlgebra::calc4PointsTransformation(
        PointF(-3, -3), PointF(3, -3), PointF(3, 3), PointF(-3, 3), PointF(100, 100), PointF(160, 100),
        PointF(160, 160), PointF(100, 160));
    EXPECT_NEAR(sq.g, 0, 1e-12);
    EXPECT_NEAR(sq.h, 0, 1e-12);
    PointF zero(0, 0);
    sq.transform(&zero, &out);
    EXPECT_NEAR(out.x, 130, 1e-9);
    EXPECT_NEAR(out.y, 130, 1e-9);
}

TEST(Transformation, RandomQuadrilateralsRoundTrip) {
    const unsigned seed = 20261222;
    std::mt19937 rng(seed);
    // The distribution's algorithm is left to the standard library, so one seed may give other
    // quadrilaterals on another platform.
    std::uniform_real_distribution<double> coord(-500, 1500), jitter(-60, 60);
    for (int trial = 0; trial < 200; ++trial) {
        // a convex quadrilateral: a jittered square, so no three points are collinear
        const double cx = coord(rng), cy = coord(rng), r = 50 + std::fabs(jitter(rng)) * 3;
        // Dividing by 5 turns these corners into unit signs. Each target corner lies r, at least
        // 50, from the centre on both axes and moves by at most 20, which keeps the shape convex.
        PointF s[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        PointF t[4];
        for (int i = 0; i < 4; ++i) {
            // y drawn before x, one draw a statement: an argument's order is the compiler's
            t[i].y = cy + s[i].y / 5 * r + jitter(rng) / 3;
            t[i].x = cx + s[i].x / 5 * r + jitter(rng) / 3;
        }
        Transformation m = LinearAlgebra::calc4PointsTransformation(s[0], s[1], s[2], s[3], t[0], t[1], t[2], t[3]);
        for (int i = 0; i < 4; ++i) {
            PointF out;
            m.transform(&s[i], &out);
            ASSERT_NEAR(out.x, t[i].x, 1e-9) << "SEED=" << seed << " trial " << trial;
            ASSERT_NEAR(out.y, t[i].y, 1e-9) << "SEED=" << seed << " trial " << trial;
        }
    }
}

TEST(LinearAlgebra, PointEquationsWriteOnlyTheirEntries) {
    auto A = std::make_shared<Matrix>(8, 8);
    auto B = std::make_shared<Matrix>(8, 1);
    // A marker in a column that the first of the two rows leaves alone; it must survive the call.
    A->setMatrixValue(2, 3, 42.0);
    // The last argument is the first row to write, not the number of the point: 2 fills rows 2 and
    // 3, one for each target coordinate.
    LinearAlgebra::setPointEquations(PointF(2, 3), PointF(5, 7), A, B, 2);
    EXPECT_EQ(A->getMatrixValue(2, 0), -2.0);
    EXPECT_EQ(A->getMatrixValue(2, 2), -1.0);
    EXPECT_EQ(A->getMatrixValue(2, 3), 42.0);  // not written
    // Source times target coordinate: 2 * 5 = 10 and 3 * 5 = 15 in this row, 2 * 7 = 14 in the
    // next.
    EXPECT_EQ(A->getMatrixValue(2, 6), 10.0);
    EXPECT_EQ(A->getMatrixValue(2, 7), 15.0);
    EXPECT_EQ(A->getMatrixValue(3, 4), -3.0);
    EXPECT_EQ(A->getMatrixValue(3, 6), 14.0);
    EXPECT_EQ(B->getMatrixValue(2, 0), -5.0);
    EXPECT_EQ(B->getMatrixValue(3, 0), -7.0);
}
