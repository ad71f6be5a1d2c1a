#include "core/image/Channel8.h"

#include <climits>
#include <stdexcept>

namespace AztecCore {
namespace Image {
namespace {

size_t planeCells(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const long long n = static_cast<long long>(width) * height;
    // linear indexes are ints, as in the gray plane
    if (n > INT_MAX) throw std::length_error("Channel8: width x height too large");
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
