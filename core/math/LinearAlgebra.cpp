// SPDX-License-Identifier: Apache-2.0
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Math {

using Aztec::Math::Matrix;

namespace {

// The rows of setPointEquations below, into a system held by value.
void putPointEquations(PointF s, PointF t, Matrix::Square8& A, Matrix::Vector8& B, int row) {
    // With the ninth coefficient fixed at 1, t.x = (a*x + b*y + c) / (g*x + h*y + 1). Multiplying
    // out gives one equation that is linear in the unknowns, with signs reversed throughout.
    // Columns 3 to 5 are not written, so they must already be 0.
    const size_t r = static_cast<size_t>(row);
    A[r][0] = -s.x;
    A[r][1] = -s.y;
    A[r][2] = -1.0;
    A[r][6] = t.x * s.x;
    A[r][7] = t.x * s.y;
    B[r] = -t.x;
    // The same for t.y, with d, e, f in columns 3 to 5 and the shared g, h in 6 and 7.
    A[r + 1][3] = -s.x;
    A[r + 1][4] = -s.y;
    A[r + 1][5] = -1.0;
    A[r + 1][6] = t.y * s.x;
    A[r + 1][7] = t.y * s.y;
    B[r + 1] = -t.y;
}

}  // namespace

// The coefficients are not normalised, so the tolerance as a distance shrinks with the spacing of
// the points that set the line. For the line from (0,0) to (10,0), b is -10, and (5,1) gives -10
// and so -1.
int LinearAlgebra::sideOfLine(const StraightLine& line, const PointF& p) {
    const double v = line.a * p.x + line.b * p.y + line.c;
    if (v < -0.0001) return -1;
    if (v > 0.0001) return 1;
    return 0;
}

void LinearAlgebra::setPointEquations(PointF s, PointF t, const std::shared_ptr<Matrix>& A,
                                      const std::shared_ptr<Matrix>& B, int row) {
    A->setMatrixValue(row, 0, -s.x);
    A->setMatrixValue(row, 1, -s.y);
    A->setMatrixValue(row, 2, -1.0);
    A->setMatrixValue(row, 6, t.x * s.x);
    A->setMatrixValue(row, 7, t.x * s.y);
    B->setMatrixValue(row, 0, -t.x);
    A->setMatrixValue(row + 1, 3, -s.x);
    A->setMatrixValue(row + 1, 4, -s.y);
    A->setMatrixValue(row + 1, 5, -1.0);
    A->setMatrixValue(row + 1, 6, t.y * s.x);
    A->setMatrixValue(row + 1, 7, t.y * s.y);
    B->setMatrixValue(row + 1, 0, -t.y);
}

Transformation LinearAlgebra::calc4PointsTransformation(PointF s1, PointF s2, PointF s3, PointF s4,
                                                        PointF t1, PointF t2, PointF t3, PointF t4) {
    // Zeroed here because each equation leaves three columns of its row unwritten.
    Matrix::Square8 A{};
    Matrix::Vector8 B{};
    putPointEquations(s1, t1, A, B, 0);
    putPointEquations(s2, t2, A, B, 2);
    putPointEquations(s3, t3, A, B, 4);
    putPointEquations(s4, t4, A, B, 6);
    // Every row holds a -1, so the solver's exception for a row of zeros cannot arise here.
    const Matrix::Vector8 X = Matrix::solveLinear8(A, B);
    Transformation t;
    // The order follows the columns filled by putPointEquations.
    t.a = X[0];
    t.b = X[1];
    t.c = X[2];
    t.d = X[3];
    t.e = X[4];
    t.f = X[5];
    t.g = X[6];
    t.h = X[7];
    return t;
}

}  // namespace Math
}  // namespace AztecCore
