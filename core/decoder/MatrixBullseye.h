// SPDX-License-Identifier: Apache-2.0
// The bullseye and mode-message ring of a symbol given as a module matrix
// (one value per module, no image): the kind from the rings around the
// centre, and the ring in the order the mode-message decoder reads it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/record/BarCode.h"
#include "core/common/BitCyclicArray.h"

namespace AztecCore {
namespace Barcode {

class MatrixBullseye {
public:
    MatrixBullseye() = delete;

    // Full-range when the rings at distance 0 .. 6 from the centre module of
    // a `size` x `size` matrix alternate dark and light starting dark,
    // compact when those at 0 .. 4 do, else AztecNone. dark(x, y) with
    // 0 <= x, y < size.
    template <class Dark>
    static AztecSubtype kind(int size, const Dark& dark) {
        if (size < 15) return AztecNone;
        if (rings(size, 6, dark)) return AztecFullrange;
        if (rings(size, 4, dark)) return AztecCompact;
        return AztecNone;
    }

    // An 11 x 11 rune: compact bullseye rings at distance 0 .. 4.
    template <class Dark>
    static bool rune(int size, const Dark& dark) {
        return size == 11 && rings(size, 4, dark);
    }

    // New ring (caller owns it) of the modules at distance 5 (compact) or 7
    // (full-range) from the centre: index 0 at its top-left corner module,
    // clockwise, true for dark.
    template <class Dark>
    static std::unique_ptr<Common::BitCyclicArray> modeRing(int size, AztecSubtype kind, const Dark& dark) {
        const int h = kind == AztecCompact ? 5 : 7;
        const int n = 2 * h;
        const int c = size / 2;
        auto ring = std::make_unique<Common::BitCyclicArray>(4 * n);
        for (int k = 0; k < n; ++k) {
            ring->set(k, dark(c + k - h, c - h));
            ring->set(n + k, dark(c + h, c + k - h));
            ring->set(2 * n + k, dark(c + h - k, c + h));
            ring->set(3 * n + k, dark(c - h, c + h - k));
        }
        return ring;
    }

private:
    template <class Dark>
    static bool rings(int size, int last, const Dark& dark) {
        const int c = size / 2;
        for (int y = c - last; y <= c + last; ++y)
            for (int x = c - last; x <= c + last; ++x) {
                const int d = std::max(std::abs(x - c), std::abs(y - c));
                if (dark(x, y) != (d % 2 == 0)) return false;
            }
        return true;
    }
};

}  // namespace Barcode
}  // namespace AztecCore
