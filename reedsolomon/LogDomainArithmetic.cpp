// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/LogDomainArithmetic.h"

#include <algorithm>
#include <cstddef>

namespace Aztec {
namespace ReedSolomon {

namespace {

void stripLeadingZeros(std::vector<int>& p) {
    std::size_t lead = 0;
    while (lead + 1 < p.size() && p[lead] == 0) ++lead;
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(lead));
    if (p.empty()) p.push_back(0);
}

}  // namespace

// With 16 elements order is 15, products has 61 entries and zeroLog is 30. Two nonzero logs add up
// to at most 28, inside the filled part; a sum with zeroLog lies between 30 and 60, where the
// entries stay 0.
LogDomainArithmetic::LogDomainArithmetic(const GenericGF& field)
    : expTable(field.expTableData()),
      logTable(field.logTableData()),
      order(field.getSize() - 1),
      products(static_cast<std::size_t>(4 * order + 1), 0),
      zeroLog(2 * order),
      logs(static_cast<std::size_t>(order + 1)) {
    for (int i = 0; i < 2 * order; ++i) products[static_cast<std::size_t>(i)] = expTable[i % order];
    logs[0] = zeroLog;
    for (int v = 1; v <= order; ++v) logs[static_cast<std::size_t>(v)] = logTable[v];
}

std::vector<int> LogDomainArithmetic::scaled(const std::vector<int>& p, int c) const {
    std::vector<int> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) out[i] = multiply(p[i], c);
    stripLeadingZeros(out);
    return out;
}

std::vector<int> LogDomainArithmetic::multiplyAdd(const std::vector<int>& p, const std::vector<int>& q,
                                                  const std::vector<int>& s) const {
    // p and q must not be empty: the size formula counts on a coefficient in each.
    const std::size_t productSize = p.size() + q.size() - 1;
    std::vector<int> out(std::max(productSize, s.size()), 0);
    // Highest degree comes first, so shorter lists are aligned at the end: factors of 2 and 3
    // coefficients and a sum of 6 give productStart 2.
    const std::size_t productStart = out.size() - productSize;
    // the short factor outside: the quotients of the Euclidean steps are
    // mostly of degree 1
    const std::vector<int>& shortOne = p.size() <= q.size() ? p : q;
    const std::vector<int>& longOne = p.size() <= q.size() ? q : p;
    if (shortOne.size() == 2) {
        // both rows of a degree-1 factor in one pass over the long one
        const int* product = products.data();
        const int high = logs[static_cast<std::size_t>(shortOne[0])];
        const int low = logs[static_cast<std::size_t>(shortOne[1])];
        int* row = out.data() + productStart;
        // There is no coefficient before the first, so its product with low must read a 0.
        int previous = zeroLog;
        for (std::size_t j = 0; j < longOne.size(); ++j) {
            const int l = logs[static_cast<std::size_t>(longOne[j])];
            // Entry j collects high times coefficient j and low times coefficient j - 1, whose log
            // is still in previous.
            row[j] ^= product[high + l] ^ product[low + previous];
            previous = l;
        }
        row[longOne.size()] ^= product[low + previous];
        const std::size_t sumStart = out.size() - s.size();
        for (std::size_t i = 0; i < s.size(); ++i) out[sumStart + i] ^= s[i];
        stripLeadingZeros(out);
        return out;
    }
    std::vector<int> longLogs(longOne.size());
    for (std::size_t j = 0; j < longOne.size(); ++j) longLogs[j] = logs[static_cast<std::size_t>(longOne[j])];
    const int* product = products.data();
    for (std::size_t i = 0; i < shortOne.size(); ++i) {
        // The substitute log for 0 is in logs, not in logTable, so a zero has to be skipped before
        // the read below.
        if (shortOne[i] == 0) continue;
        const int l = logTable[shortOne[i]];
        int* row = out.data() + productStart + i;
        for (std::size_t j = 0; j < longOne.size(); ++j) row[j] ^= product[l + longLogs[j]];
    }
    const std::size_t sumStart = out.size() - s.size();
    for (std::size_t i = 0; i < s.size(); ++i) out[sumStart + i] ^= s[i];
    stripLeadingZeros(out);
    return out;
}

std::vector<int> LogDomainArithmetic::divide(std::vector<int>& dividend, const std::vector<int>& divisor) const {
    const std::size_t divisorDegree = divisor.size() - 1;
    // A nonzero first entry makes the quotient exactly degree 1, and two divisor coefficients are
    // needed because divisor[1] is read.
    if (dividend.size() == divisor.size() + 1 && dividend[0] != 0 && divisor.size() >= 2) {
        // A quotient of degree 1, the usual Euclidean step: both of its
        // terms leave the remainder in one pass over the divisor.
        const int* product = products.data();
        const int inverseLeading = order - logs[static_cast<std::size_t>(divisor[0])];
        // Division subtracts logs: with order 15, a dividend log of 9 and a divisor log of 4 give
        // 9 + 11 = 20, reduced to 5. The sum stays below 2 * order, as reduce requires.
        const int high = reduce(logs[static_cast<std::size_t>(dividend[0])] + inverseLeading);
        int previous = logs[static_cast<std::size_t>(divisor[1])];
        // What is left of the second coefficient once the high term is taken out; it decides the
        // low term.
        const int second = dividend[1] ^ product[high + previous];
        const int low = second == 0 ? zeroLog : reduce(logs[static_cast<std::size_t>(second)] + inverseLeading);
        for (std::size_t j = 2; j < divisor.size(); ++j) {
            const int l = logs[static_cast<std::size_t>(divisor[j])];
            dividend[j] ^= product[high + l] ^ product[low + previous];
            previous = l;
        }
        dividend[divisor.size()] ^= product[low + previous];
        // The top two terms have cancelled but were not overwritten, so they are dropped here.
        dividend.erase(dividend.begin(), dividend.begin() + 2);
        stripLeadingZeros(dividend);
        // zeroLog lies outside the range of exponents, so a zero low term must not index expTable.
        std::vector<int> quotient{expTable[high], second == 0 ? 0 : expTable[low]};
        return quotient;
    }
    std::vector<int> divisorLogs(divisor.size());
    for (std::size_t j = 0; j < divisor.size(); ++j) divisorLogs[j] = logs[static_cast<std::size_t>(divisor[j])];
    // dividing by the leading coefficient is adding order - its log
    const int inverseLeadingLog = order - divisorLogs[0];
    const int* product = products.data();
    // 5 coefficients by a divisor of degree 2 give a quotient of 3; a dividend shorter than the
    // divisor gives {0} and stays as the remainder.
    std::vector<int> quotient(dividend.size() > divisorDegree ? dividend.size() - divisorDegree : 1, 0);
    std::size_t lead = 0;
    while (lead < dividend.size() && dividend[lead] == 0) ++lead;
    while (lead < dividend.size() && dividend.size() - 1 - lead >= divisorDegree) {
        // d is the exponent of this quotient term; exponents passed over by lead keep their 0 in
        // the quotient.
        const std::size_t d = dividend.size() - 1 - lead - divisorDegree;
        const int cLog = reduce(logTable[dividend[lead]] + inverseLeadingLog);
        quotient[quotient.size() - 1 - d] ^= expTable[cLog];
        // the leading term cancels by construction
        dividend[lead] = 0;
        int* row = dividend.data() + lead;
        for (std::size_t j = 1; j < divisor.size(); ++j) row[j] ^= product[divisorLogs[j] + cLog];
        while (lead < dividend.size() && dividend[lead] == 0) ++lead;
    }
    stripLeadingZeros(dividend);
    stripLeadingZeros(quotient);
    return quotient;
}

}  // namespace ReedSolomon
}  // namespace Aztec
