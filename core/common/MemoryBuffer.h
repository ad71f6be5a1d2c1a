// SPDX-License-Identifier: Apache-2.0
// Small owned byte buffer with a bounds-checked writer.
#pragma once

#include <memory>
#include <vector>

namespace AztecCore {
namespace Common {

class MemoryBuffer {
public:
    explicit MemoryBuffer(int n);
    ~MemoryBuffer();
    MemoryBuffer(const MemoryBuffer&) = delete;
    MemoryBuffer& operator=(const MemoryBuffer&) = delete;

    // std::out_of_range outside 0 .. size - 1.
    void setB(int index, unsigned char value);
    unsigned char getB(int index) const;
    int size() const { return static_cast<int>(bytes->size()); }

private:
    std::unique_ptr<std::vector<unsigned char>> bytes;
};

}  // namespace Common
}  // namespace AztecCore
