// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/Syndromes.h"

#include <utility>

#include "reedsolomon/LogDomainArithmetic.h"

namespace Aztec {
namespace ReedSolomon {

namespace {

// Adds to each s_i the terms c * alpha^((i+1) p) of the words c (nonzero) at
// positions p from the end of the block: one table lookup per word and
// syndrome, each word's exponent stepping by p from one syndrome to the next
// (the words of one syndrome are independent, so their lookups overlap).
void addTerms(const LogDomainArithmetic& f, std::vector<int>& exponents, const std::vector<int>& steps,
              std::vector<int>& syndromes) {
    const std::size_t words = exponents.size();
    for (int& s : syndromes) {
        int even = 0, odd = 0;
        std::size_t j = 0;
        for (; j + 1 < words; j += 2) {
            exponents[j] = f.reduce(exponents[j] + steps[j]);
            exponents[j + 1] = f.reduce(exponents[j + 1] + steps[j + 1]);
            even ^= f.exp(exponents[j]);
            odd ^= f.exp(exponents[j + 1]);
        }
        if (j < words) {
            exponents[j] = f.reduce(exponents[j] + steps[j]);
            even ^= f.exp(exponents[j]);
        }
        s ^= even ^ odd;
    }
}

// The terms of block[j] ^ base[j] for every j where they differ (base empty:
// of every word of the block).
void addDifference(const LogDomainArithmetic& f, const std::vector<int>& block, const std::vector<int>* base,
                   std::vector<int>& syndromes) {
    const int n = static_cast<int>(block.size());
    std::vector<int> exponents, steps;
    exponents.reserve(block.size());
    steps.reserve(block.size());
    for (int j = 0; j < n; ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        const int c = base ? block[at] ^ (*base)[at] : block[at];
        if (c == 0) continue;
        exponents.push_back(f.log(c));
        steps.push_back(n - 1 - j);  // below the group order: n < size
    }
    addTerms(f, exponents, steps, syndromes);
}

std::size_t differences(const std::vector<int>& a, const std::vector<int>& b, std::size_t limit) {
    std::size_t d = 0;
    for (std::size_t j = 0; j < a.size() && d < limit; ++j) d += a[j] != b[j];
    return d;
}

}  // namespace

std::vector<int> syndromesOf(const LogDomainArithmetic& f, const std::vector<int>& block, int k) {
    std::vector<int> syndromes(static_cast<std::size_t>(k), 0);
    addDifference(f, block, nullptr, syndromes);
    return syndromes;
}

std::vector<int> SyndromeMemo::syndromesOf(const GenericGF* field, const LogDomainArithmetic& f,
                                           const std::vector<int>& block, int k) {
    // beyond half the words differing, the difference costs about as much
    // as the block itself
    std::size_t fewest = block.size() / 2;
    const Entry* base = nullptr;
    for (const Entry& e : entries) {
        if (e.field != field || e.k != k || e.block.size() != block.size()) continue;
        const std::size_t d = differences(e.block, block, fewest);
        if (d < fewest) {
            fewest = d;
            base = &e;
        }
    }
    if (base && fewest == 0) return base->syndromes;
    std::vector<int> syndromes;
    if (base) {
        syndromes = base->syndromes;
        addDifference(f, block, &base->block, syndromes);
    } else {
        syndromes = ReedSolomon::syndromesOf(f, block, k);
    }
    Entry entry{field, k, block, syndromes};
    if (entries.size() < capacity) {
        entries.push_back(std::move(entry));
    } else {
        entries[next] = std::move(entry);
        next = (next + 1) % capacity;
    }
    return syndromes;
}

}  // namespace ReedSolomon
}  // namespace Aztec
