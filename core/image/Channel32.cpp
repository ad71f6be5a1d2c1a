#include "core/image/Channel32.h"

#include <climits>

namespace AztecCore {
namespace Image {

Channel32::Channel32() : cells(std::make_unique<std::vector<unsigned char>>(1, 0)) {}

Channel32::Channel32(const Channel32* other)
    : cells(std::make_unique<std::vector<unsigned char>>(*other->cells)), stride(other->stride) {}

Channel32::~Channel32() = default;

void Channel32::setSize(int width, int height) {
    if (width > 0 && height > 0) {
        const long long needed = static_cast<long long>(width) * height;
        // cell indexes are ints: refuse planes they cannot address
        if (needed > INT_MAX) throw std::length_error("Channel32: width x height too large");
        if (cells->size() < static_cast<size_t>(needed)) cells->resize(static_cast<size_t>(needed), 0);
    }
    stride = width;
}

}  // namespace Image
}  // namespace AztecCore
