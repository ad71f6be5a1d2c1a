// The error locator by the Berlekamp-Massey iteration: the shortest linear
// recurrence that generates the syndromes. With e <= k / 2 errors it is the
// error locator itself; on a block beyond correction it costs about half
// the Euclidean algorithm's products.
#pragma once

#include <vector>

namespace Aztec {
namespace ReedSolomon {

class LogDomainArithmetic;

struct Recurrence {
    // coefficients c_0 = 1, c_1, ... (ascending), trailing zeros removed
    std::vector<int> coefficients;
    int length = 0;  // L: s_n = sum over 1 <= i <= L of c_i s_(n-i) for L <= n < k
};

// Over the syndromes s_0 .. s_(k-1) (s_i = block(alpha^(i+1))). Stops as soon
// as the length passes `stopAbove` (it never shrinks): the result then has
// that longer length and no meaningful coefficients.
Recurrence shortestRecurrence(const LogDomainArithmetic& f, const std::vector<int>& syndromes, int stopAbove);

}  // namespace ReedSolomon
}  // namespace Aztec
