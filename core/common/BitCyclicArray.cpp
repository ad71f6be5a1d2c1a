// SPDX-License-Identifier: Apache-2.0
#include "core/common/BitCyclicArray.h"

#include <stdexcept>

namespace AztecCore {
namespace Common {

BitCyclicArray::BitCyclicArray(int n)
    : bits(std::make_unique<std::vector<bool>>(n > 0 ? static_cast<size_t>(n) : 0, false)) {}

BitCyclicArray::~BitCyclicArray() = default;

int BitCyclicArray::wrapIndex(int i) const {
    const long long n = length();
    if (n == 0) throw std::out_of_range("BitCyclicArray: empty sequence");
    // 64-bit so that INT_MIN folds without overflow
    long long r = static_cast<long long>(i) % n;
    // The remainder keeps the sign of i: for n = 5, -7 gives -2, which becomes 3.
    if (r < 0) r += n;
    return static_cast<int>(r);
}

}  // namespace Common
}  // namespace AztecCore
