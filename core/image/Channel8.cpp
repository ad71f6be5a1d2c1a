// SPDX-License-Identifier: Apache-2.0
#include "core/image/Channel8.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace AztecCore {
namespace Image {
namespace {

size_t planeCells(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const long long n = static_cast<long long>(width) * height;
    // linear indexes are ints, as in the gray plane
    if (n > INT_MAX)
        throw std::invalid_argument("Channel8: " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels, more than the " + std::to_string(INT_MAX) +
                                    " an image may hold");
    return static_cast<size_t>(n);
}

}  // namespace

Channel8::Channel8(int width, int height)
    : cells(std::make_unique<std::vector<unsigned char>>(planeCells(width, height), 0)),
      cellData(cells->data()),
      cellCount(cells->size()),
      stride(width > 0 ? width : 0) {}

Channel8::~Channel8() = default;

void Channel8::outsidePlane() { throw std::out_of_range("Channel8: index outside the plane"); }

void Channel8::selectRow(int y) {
    const long long base = static_cast<long long>(y) * stride;
    // a row beyond the int range stays beyond the storage
    rowBase = base > INT_MAX ? INT_MAX : (base < INT_MIN ? INT_MIN : static_cast<int>(base));
}

}  // namespace Image
}  // namespace AztecCore
