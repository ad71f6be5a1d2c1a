#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Math {

using Aztec::Math::Matrix;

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
    auto A = std::make_shared<Matrix>(8, 8);
    auto B = std::make_shared<Matrix>(8, 1);
    setPointEquations(s1, t1, A, B, 0);
    setPointEquations(s2, t2, A, B, 2);
    setPointEquations(s3, t3, A, B, 4);
    setPointEquations(s4, t4, A, B, 6);
    std::shared_ptr<Matrix> X = Matrix::solveLinear(A, B);
    Transformation t;
    t.a = X->getMatrixValue(0, 0);
    t.b = X->getMatrixValue(1, 0);
    t.c = X->getMatrixValue(2, 0);
    t.d = X->getMatrixValue(3, 0);
    t.e = X->getMatrixValue(4, 0);
    t.f = X->getMatrixValue(5, 0);
    t.g = X->getMatrixValue(6, 0);
    t.h = X->getMatrixValue(7, 0);
    return t;
}

}  // namespace Math
}  // namespace AztecCore
