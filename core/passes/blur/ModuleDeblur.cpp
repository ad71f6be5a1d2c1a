// SPDX-License-Identifier: Apache-2.0
#include "core/passes/blur/ModuleDeblur.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace AztecCore {
namespace Barcode {
namespace {

// level, own shade, four edge neighbours, four corner neighbours, four
// modules two away along the axes
constexpr int unknowns = 5;
using Row = std::array<double, unknowns>;

bool inside(int n, int x, int y) { return x >= 0 && y >= 0 && x < n && y < n; }

// Features of module (x, y) under `dark`; modules outside the symbol are
// light (the quiet zone).
Row featuresOf(const std::vector<std::vector<bool>>& dark, int x, int y) {
    const int n = static_cast<int>(dark.size());
    // Positions outside the grid count as 0.0, so border modules need no special case.
    const auto at = [&](int u, int v) {
        return inside(n, u, v) && dark[static_cast<size_t>(u)][static_cast<size_t>(v)] ? 1.0 : 0.0;
    };
    // The order fixes the meaning of the fitted weights: w[1] is the module's own shade, w[2] the
    // effect of one edge neighbour. A lone dark module gives {1, 1, 0, 0, 0}, the module beside it
    // {1, 0, 1, 0, 0}.
    return {1.0, at(x, y), at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1),
            at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1),
            at(x - 2, y) + at(x + 2, y) + at(x, y - 2) + at(x, y + 2)};
}

// Least squares by the normal equations; false when they are singular.
bool solve(std::array<Row, unknowns> A, Row b, Row& w) {
    // Gauss-Jordan elimination on copies of A and b: each column is cleared above and below its
    // pivot, so no back substitution is needed.
    for (int c = 0; c < unknowns; ++c) {
        int pivot = c;
        for (int r = c + 1; r < unknowns; ++r)
            if (std::fabs(A[static_cast<size_t>(r)][static_cast<size_t>(c)]) > std::fabs(A[static_cast<size_t>(pivot)][static_cast<size_t>(c)])) pivot = r;
        // Written as a negated test so that a NaN pivot is refused too.
        if (!(std::fabs(A[static_cast<size_t>(pivot)][static_cast<size_t>(c)]) > 1e-9)) return false;
        std::swap(A[static_cast<size_t>(c)], A[static_cast<size_t>(pivot)]);
        std::swap(b[static_cast<size_t>(c)], b[static_cast<size_t>(pivot)]);
        for (int r = 0; r < unknowns; ++r) {
            if (r == c) continue;
            const double f = A[static_cast<size_t>(r)][static_cast<size_t>(c)] / A[static_cast<size_t>(c)][static_cast<size_t>(c)];
            // Starting at c is enough, as the pivot row is already zero to the left.
            for (int k = c; k < unknowns; ++k) A[static_cast<size_t>(r)][static_cast<size_t>(k)] -= f * A[static_cast<size_t>(c)][static_cast<size_t>(k)];
            b[static_cast<size_t>(r)] -= f * b[static_cast<size_t>(c)];
        }
    }
    for (int c = 0; c < unknowns; ++c) w[static_cast<size_t>(c)] = b[static_cast<size_t>(c)] / A[static_cast<size_t>(c)][static_cast<size_t>(c)];
    return std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]) && std::isfinite(w[3]) && std::isfinite(w[4]);
}

// The weights that best explain the samples under the decisions `dark`.
bool fitWeights(const ModuleSamples& s, const std::vector<std::vector<bool>>& dark, Row& w) {
    // Sums f * f^T into A and f * sample into b, one term per module. If no module is dark, the
    // own-shade row and column stay zero and solve returns false.
    std::array<Row, unknowns> A{};
    Row b{};
    const int n = static_cast<int>(s.size());
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const Row f = featuresOf(dark, x, y);
            const double v = s[static_cast<size_t>(x)][static_cast<size_t>(y)];
            for (int i = 0; i < unknowns; ++i) {
                b[static_cast<size_t>(i)] += f[static_cast<size_t>(i)] * v;
                for (int j = 0; j < unknowns; ++j) A[static_cast<size_t>(i)][static_cast<size_t>(j)] += f[static_cast<size_t>(i)] * f[static_cast<size_t>(j)];
            }
        }
    return solve(A, b, w);
}

}  // namespace

// Alternates two steps: fit the weights with the decisions held, then decide again with the
// weights held. With rounds at zero or below, the result is a copy of start.
std::vector<std::vector<bool>> deblurModules(const ModuleSamples& s, const std::vector<std::vector<bool>>& start,
                                             int rounds) {
    const int n = static_cast<int>(s.size());
    if (n < 3 || static_cast<int>(start.size()) != n) return start;
    for (const auto& column : start)
        if (static_cast<int>(column.size()) != n) return start;
    std::vector<std::vector<bool>> dark = start;
    for (int round = 0; round < rounds; ++round) {
        // A fit refused in a later round keeps the decisions reached by the rounds before it.
        Row w{};
        // a dark module must darken its own sample more than its neighbours do
        if (!fitWeights(s, dark, w) || !(w[1] < 0) || !(std::fabs(w[1]) > std::fabs(w[2]))) return round ? dark : start;
        bool changed = false;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                // dark is updated during the scan, so modules visited later in this round already
                // see the changed shades of earlier ones.
                Row f = featuresOf(dark, x, y);
                // With the own shade cleared, the sum below predicts the sample this module would
                // give if it were light.
                f[1] = 0;
                double light = 0;
                for (int i = 0; i < unknowns; ++i) light += w[static_cast<size_t>(i)] * f[static_cast<size_t>(i)];
                // With level 200, w[1] = -80, w[2] = -15 and two dark edge neighbours, light is
                // 170 and the dark prediction 90; the limit is 130, so a sample of 125 is dark.
                const double v = s[static_cast<size_t>(x)][static_cast<size_t>(y)];
                // nearer the dark prediction (light + w[1]) than the light one
                const bool d = v < light + w[1] / 2;
                if (d != dark[static_cast<size_t>(x)][static_cast<size_t>(y)]) {
                    dark[static_cast<size_t>(x)][static_cast<size_t>(y)] = d;
                    changed = true;
                }
            }
        // Unchanged decisions would give the same weights and the same answers again, so further
        // rounds add nothing.
        if (!changed) break;
    }
    return dark;
}

}  // namespace Barcode
}  // namespace AztecCore
