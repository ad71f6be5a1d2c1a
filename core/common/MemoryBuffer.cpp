// SPDX-License-Identifier: Apache-2.0
#include "core/common/MemoryBuffer.h"

#include <stdexcept>

namespace AztecCore {
namespace Common {

// Owns a zero-filled byte vector whose size is fixed at construction; a zero or negative n gives
// an empty buffer, on which getB and setB throw for any index.
MemoryBuffer::MemoryBuffer(int n)
    : bytes(std::make_unique<std::vector<unsigned char>>(n > 0 ? static_cast<size_t>(n) : 0, 0)) {}

MemoryBuffer::~MemoryBuffer() = default;

void MemoryBuffer::setB(int index, unsigned char value) {
    // Tested before the cast, which would turn -1 into a huge size_t.
    if (index < 0) throw std::out_of_range("MemoryBuffer: negative index");
    bytes->at(static_cast<size_t>(index)) = value;
}

unsigned char MemoryBuffer::getB(int index) const {
    if (index < 0) throw std::out_of_range("MemoryBuffer: negative index");
    return bytes->at(static_cast<size_t>(index));
}

}  // namespace Common
}  // namespace AztecCore
