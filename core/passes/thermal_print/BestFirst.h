// SPDX-License-Identifier: Apache-2.0
// The k best of a stream of values, holding k + 1 of them: the same values
// in the same order as a partial sort (std::partial_sort) of the whole
// stream, ties included, which a selection of another kind would not keep.
// The partial sort's steps are taken as it takes them: a heap of the first
// k values, each later value that beats the heap's top replacing it, the
// heap sorted at the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace AztecCore {
namespace Barcode {

template <class T, class Better>
class BestFirst {
public:
    BestFirst(size_t k, Better better) : k(k), better(better) { held.reserve(k + 1); }

    void add(const T& value) {
        if (held.size() < k) {
            held.push_back(value);
            if (held.size() == k) std::make_heap(held.begin(), held.end(), better);
            return;
        }
        if (k == 0 || !better(value, held.front())) return;
        // the value at the end, the top moved there, the value sifted in
        held.push_back(value);
        std::pop_heap(held.begin(), held.end(), better);
        held.pop_back();
    }

    // The best first; the stream ends here.
    std::vector<T> take() {
        if (held.size() < k) std::make_heap(held.begin(), held.end(), better);
        std::sort_heap(held.begin(), held.end(), better);
        return std::move(held);
    }

private:
    size_t k;
    Better better;
    std::vector<T> held;
};

}  // namespace Barcode
}  // namespace AztecCore
