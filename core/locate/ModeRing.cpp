// SPDX-License-Identifier: Apache-2.0
#include "core/locate/ModeRing.h"

namespace AztecCore {
namespace Barcode {

// Folds the index onto the ring, then splits it into a side and a step along it: compact k = 13
// gives side 1, step 3, so (5s, -2s).
Math::PointF ModeRing::position(int k, bool compact, double s) {
    const int n = side(compact), h = n / 2;
    int i = k % (4 * n);
    // The remainder keeps the sign of k, so -1 becomes 4n - 1.
    if (i < 0) i += 4 * n;
    const int sideIndex = i / n, j = i % n;
    switch (sideIndex) {
        case 0: return Math::PointF((j - h) * s, -h * s);
        case 1: return Math::PointF(h * s, (j - h) * s);
        case 2: return Math::PointF((h - j) * s, h * s);
        default: return Math::PointF(-h * s, (h - j) * s);
    }
}

}  // namespace Barcode
}  // namespace AztecCore
