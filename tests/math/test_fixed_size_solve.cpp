// SPDX-License-Identifier: Apache-2.0
// The 8 x 8 by-value solver against the row-list solver: same bits on random
// systems (well-conditioned, rank-deficient, with a zero row) and the same
// four-point mappings.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "core/math/LinearAlgebra.h"
#include "core/math/Matrix.h"

namespace {

using Aztec::Math::Matrix;
using AztecCore::Math::LinearAlgebra;
using AztecCore::Math::PointF;

// Compares the stored bytes, so 0.0 and -0.0 count as different although == calls them equal, and
// a NaN matches a NaN with the same bits, which == would reject.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// When singular is set, x keeps its zeros and is no solution; read singular first.
struct Outcome {
    bool singular = false;
    Matrix::Vector8 x{};
};

// Copies the system into an 8 x 8 matrix and an 8 x 1 column made afresh for each call, so the
// caller's arrays stay as they were for the other solver. Only the singular exception becomes a
// flag; another exception would escape and fail the test.
Outcome viaRowList(const Matrix::Square8& a, const Matrix::Vector8& b) {
    auto A = std::make_shared<Matrix>(8, 8);
    auto B = std::make_shared<Matrix>(8, 1);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) A->setMatrixValue(r, c, a[r][c]);
        B->setMatrixValue(r, 0, b[r]);
    }
    Outcome o;
    try {
        auto X = Matrix::solveLinear(A, B);
        for (int r = 0; r < 8; ++r) o.x[r] = X->getMatrixValue(r, 0);
    } catch (const Aztec::Math::MatrixSingularException&) {
        o.singular = true;
    }
    return o;
}

Outcome viaFixed(const Matrix::Square8& a, const Matrix::Vector8& b) {
    Outcome o;
    try {
        o.x = Matrix::solveLinear8(a, b);
    } catch (const Aztec::Math::MatrixSingularException&) {
        o.singular = true;
    }
    return o;
}

TEST(FixedSizeSolve, MatchesRowListSolverBitForBit) {
    // The seed is fixed, but the standard leaves the distributions' algorithms to the library, so
    // a trial number from a failure message repeats the same system only with the same standard
    // library.
    const unsigned seed = 20261222u;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::uniform_int_distribution<int> kind(0, 3), pick(0, 7);
    int singular = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        Matrix::Square8 a{};
        Matrix::Vector8 b{};
        for (auto& row : a)
            for (double& v : row) v = value(rng);
        for (double& v : b) v = value(rng);
        // All three are drawn whatever the kind, in this order. from may equal to, and then kind 1
        // copies a row onto itself and the system stays an ordinary one.
        const int k = kind(rng), from = pick(rng), to = pick(rng);
        if (k == 1) a[to] = a[from];  // rank-deficient: the 1e-20 pivot path
        if (k == 2) a[to].fill(0.0);  // a zero row: singular
        if (k == 3)                   // sparse: pivots swap
            for (auto& row : a) row[pick(rng)] = 0.0;
        const Outcome expected = viaRowList(a, b), got = viaFixed(a, b);
        ASSERT_EQ(expected.singular, got.singular) << "SEED=" << seed << " trial " << trial;
        singular += got.singular;
        // The assertion above has shown that both solvers agree, so this one flag speaks for both.
        if (got.singular) continue;
        for (int r = 0; r < 8; ++r)
            ASSERT_TRUE(sameBits(expected.x[r], got.x[r]))
                << "SEED=" << seed << " trial " << trial << " row " << r << ": " << expected.x[r]
                << " vs " << got.x[r];
    }
    EXPECT_GT(singular, 0);  // the zero-row case was exercised
}

TEST(FixedSizeSolve, FourPointMappingMatchesRowListSystem) {
    const unsigned seed = 7031u;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-50.0, 700.0);
    for (int trial = 0; trial < 500; ++trial) {
        PointF s[4], t[4];
        for (int i = 0; i < 4; ++i) {
            // y drawn before x, one draw a statement: an argument's order is the compiler's
            s[i].y = coord(rng);
            s[i].x = coord(rng);
            t[i].y = coord(rng);
            t[i].x = coord(rng);
        }
        auto A = std::make_shared<Matrix>(8, 8);
        auto B = std::make_shared<Matrix>(8, 1);
        // Offsets 0, 2, 4 and 6 give each point pair two of the eight rows.
        for (int i = 0; i < 4; ++i) LinearAlgebra::setPointEquations(s[i], t[i], A, B, 2 * i);
        auto X = Matrix::solveLinear(A, B);
        const auto m = LinearAlgebra::calc4PointsTransformation(s[0], s[1], s[2], s[3], t[0], t[1], t[2], t[3]);
        // The order must follow the unknowns of the row-list system: a is compared with row 0 of
        // X, h with row 7.
        const double got[8] = {m.a, m.b, m.c, m.d, m.e, m.f, m.g, m.h};
        for (int r = 0; r < 8; ++r)
            ASSERT_TRUE(sameBits(X->getMatrixValue(r, 0), got[r]))
                << "SEED=" << seed << " trial " << trial << " coefficient " << r;
    }
}

}  // namespace
