// SPDX-License-Identifier: Apache-2.0
// Syndromes of a received block, s_i = block(alpha^(i+1)) for i = 0 .. k - 1,
// and a memory of the blocks already seen. Repeated readings of one symbol
// (another sampling, another pass) give blocks that differ in a few words;
// syndromes are linear in the block, so such a block's syndromes are those of
// the block it resembles plus the terms of the words that differ: k products
// per differing word instead of k per word.
#pragma once

#include <cstddef>
#include <vector>

namespace Aztec {
namespace ReedSolomon {

class GenericGF;
class LogDomainArithmetic;

// Syndromes of `block` (element 0 is the coefficient of x^(n-1)); every word
// inside the field, n below the field's size.
std::vector<int> syndromesOf(const LogDomainArithmetic& f, const std::vector<int>& block, int k);

class SyndromeMemo {
public:
    // The same result as syndromesOf, from the remembered block of the same
    // field, length and k that differs in fewest words where that is cheaper;
    // remembers the block (the most recent `capacity` blocks are kept).
    std::vector<int> syndromesOf(const GenericGF* field, const LogDomainArithmetic& f,
                                 const std::vector<int>& block, int k);

    static constexpr std::size_t capacity = 16;

private:
    struct Entry {
        const GenericGF* field;
        int k;
        std::vector<int> block, syndromes;
    };
    std::vector<Entry> entries;
    std::size_t next = 0;  // the entry to replace once full
};

}  // namespace ReedSolomon
}  // namespace Aztec
