// SPDX-License-Identifier: Apache-2.0
// Unchecked products over a built field, through its exponent and logarithm
// tables, for the decoder's inner loops (millions of products on the
// largest blocks). Callers keep every operand inside the field.
#pragma once

#include <vector>

#include "reedsolomon/GenericGF.h"

namespace Aztec {
namespace ReedSolomon {

class LogDomainArithmetic {
public:
    // The field must be built (CheckInit) and outlive this object.
    explicit LogDomainArithmetic(const GenericGF& field);

    // Number of nonzero elements: exponents run modulo this.
    int groupOrder() const { return order; }
    // alpha^i for 0 <= i < groupOrder()
    int exp(int i) const { return expTable[i]; }
    // log(v) for 0 < v < size
    int log(int v) const { return logTable[v]; }
    // i mod groupOrder() for 0 <= i < 2 * groupOrder()
    int reduce(int i) const { return i >= order ? i - order : i; }
    int multiply(int a, int b) const { return a == 0 || b == 0 ? 0 : expTable[reduce(logTable[a] + logTable[b])]; }

    // c * p for a coefficient list p (highest degree first)
    std::vector<int> scaled(const std::vector<int>& p, int c) const;
    // p * q + s, leading zeros removed (the zero polynomial is {0})
    std::vector<int> multiplyAdd(const std::vector<int>& p, const std::vector<int>& q,
                                 const std::vector<int>& s) const;
    // Long division in place: `dividend` becomes the remainder (leading zeros
    // removed, {0} when it is 0), the quotient is returned. The divisor has
    // a nonzero leading coefficient.
    std::vector<int> divide(std::vector<int>& dividend, const std::vector<int>& divisor) const;

private:
    const int* expTable;
    const int* logTable;
    int order;
    // alpha^(i mod order) for i < 2 order, then zeros up to 4 order: the
    // product of two elements is products[log a + log b], with zeroLog
    // standing for the log of 0 (for either or both), and needs neither a
    // test for 0 nor a reduction
    std::vector<int> products;
    int zeroLog;
    // log v for every element, zeroLog for 0
    std::vector<int> logs;
};

}  // namespace ReedSolomon
}  // namespace Aztec
