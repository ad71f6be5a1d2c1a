/*
 * Extends a linear recurrence over the syndromes one at a time: each round predicts the next
 * syndrome from those before it, and a wrong prediction is repaired by adding a scaled, shifted
 * copy of the recurrence saved at the last length change. Coefficients stay as logs until the end,
 * then become field elements again.
 */
#include "reedsolomon/BerlekampMassey.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "reedsolomon/LogDomainArithmetic.h"

namespace Aztec {
namespace ReedSolomon {

Recurrence shortestRecurrence(const LogDomainArithmetic& f, const std::vector<int>& syndromes, int stopAbove) {
    // Both the recurrence C and the last one before a length change, B, are
    // held as logs (logOrZero): every step multiplies with them.
    const int zero = f.logOfZero(), order = f.groupOrder();
    const std::size_t k = syndromes.size();
    std::vector<int> syndromeLogs(k);
    for (std::size_t i = 0; i < k; ++i) syndromeLogs[i] = f.logOrZero(syndromes[i]);
    std::vector<int> c{0}, b{0}, previous;
    c.reserve(k + 1);
    int length = 0, shift = 1, bLog = 0;  // b's discrepancy was 1
    for (std::size_t n = 0; n < k; ++n) {
        int d = syndromes[n];
        // The length is at most n here, so n - i never goes below 0.
        const std::size_t terms = std::min(c.size(), static_cast<std::size_t>(length) + 1);
        for (std::size_t i = 1; i < terms; ++i) d ^= f.productOfLogs(c[i], syndromeLogs[n - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        const int dLog = f.log(d);
        // C -= (d / b) x^shift B
        int factor = dLog - bLog;
        // Exponents wrap modulo the order: with order 15, logs 2 and 9 give -7, hence 8.
        if (factor < 0) factor += order;
        const bool longer = 2 * static_cast<std::size_t>(length) <= n;
        // Saved before the update below changes c, because b must become the recurrence as it was
        // before this repair.
        if (longer) previous = c;
        const std::size_t s = static_cast<std::size_t>(shift);
        if (c.size() < b.size() + s) c.resize(b.size() + s, zero);
        for (std::size_t j = 0; j < b.size(); ++j) {
            // XOR needs field elements, so the stored log is first turned back by a product with
            // 1, whose log is 0.
            const int v = f.productOfLogs(c[j + s], 0) ^ f.productOfLogs(factor, b[j]);
            c[j + s] = f.logOrZero(v);
        }
        if (longer) {
            length = static_cast<int>(n) + 1 - length;
            b = std::move(previous);
            bLog = dLog;
            shift = 1;
            if (length > stopAbove) return Recurrence{{}, length};
        } else {
            ++shift;
        }
    }
    while (c.size() > 1 && c.back() == zero) c.pop_back();
    Recurrence r;
    r.length = length;
    r.coefficients.resize(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) r.coefficients[i] = f.productOfLogs(c[i], 0);
    return r;
}

}  // namespace ReedSolomon
}  // namespace Aztec
