// SPDX-License-Identifier: Apache-2.0
// Side-of-line test and the four-point projective mapping.
#pragma once

#include <memory>

#include "core/math/Matrix.h"
#include "core/math/PointF.h"
#include "core/math/StraightLine.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Math {

class LinearAlgebra {
public:
    // -1, 0 or +1 by the sign of a*x + b*y + c, with |value| <= 1e-4 as 0.
    static int sideOfLine(const StraightLine& line, const PointF& p);

    // The mapping that takes s1..s4 onto t1..t4. Degenerate correspondences
    // give huge or non-finite coefficients; nothing is reported.
    static Transformation calc4PointsTransformation(PointF s1, PointF s2, PointF s3, PointF s4,
                                                    PointF t1, PointF t2, PointF t3, PointF t4);

    // The two equations of the pair s -> t into rows row and row + 1.
    static void setPointEquations(PointF s, PointF t, const std::shared_ptr<Aztec::Math::Matrix>& A,
                                  const std::shared_ptr<Aztec::Math::Matrix>& B, int row);
};

}  // namespace Math
}  // namespace AztecCore
