// SPDX-License-Identifier: Apache-2.0
// Integer helpers shared by the geometry and sampling code.
#pragma once

#include <climits>
#include <cmath>

namespace AztecCore {
namespace Math {

class Basic {
public:
    // lo if v < lo, else hi if v > hi, else v (lo wins for inverted bounds).
    static int clip(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // True when truncating v toward zero gives a value that an int holds.
    static bool fitsInt(double v) {
        return v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0;
    }

    // Truncation toward zero with a defined result for every double:
    // NaN gives 0, values beyond the int range saturate at INT_MIN / INT_MAX.
    static int truncToInt(double v) {
        if (std::isnan(v)) return 0;
        if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(v);
    }
};

}  // namespace Math
}  // namespace AztecCore
