// SPDX-License-Identifier: Apache-2.0
// Fixed-length bit sequence with cyclic indexing: every integer index folds
// onto 0 .. length - 1, so -1 is the last bit and a ring can be walked across
// its start in either direction.
#pragma once

#include <memory>
#include <vector>

namespace AztecCore {
namespace Common {

class BitCyclicArray {
public:
    // n bits, all false. A negative n gives an empty sequence.
    explicit BitCyclicArray(int n);
    ~BitCyclicArray();
    BitCyclicArray(const BitCyclicArray&) = delete;
    BitCyclicArray& operator=(const BitCyclicArray&) = delete;

    // Non-negative remainder of i by the length; std::out_of_range when empty.
    int wrapIndex(int i) const;
    bool get(int i) const { return (*bits)[static_cast<size_t>(wrapIndex(i))]; }
    void set(int i, bool value) { (*bits)[static_cast<size_t>(wrapIndex(i))] = value; }
    int length() const { return bits ? static_cast<int>(bits->size()) : 0; }

private:
    std::unique_ptr<std::vector<bool>> bits;
};

}  // namespace Common
}  // namespace AztecCore
