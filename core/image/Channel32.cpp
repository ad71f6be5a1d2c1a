// SPDX-License-Identifier: Apache-2.0
#include "core/image/Channel32.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

namespace AztecCore {
namespace Image {

// Stores a gray plane's bytes either in its own vector or as a view of the caller's buffer. Reads
// and writes go through cellData and cellCount, so whatever resizes or replaces the vector must
// call refreshView afterwards. Run writers check the range first, then call own() on a borrowed
// plane, and only then form pointers into cellData.
Channel32::Channel32() : cells(std::make_unique<std::vector<unsigned char>>(1, 0)) { refreshView(); }

// Copies through the view, not the vector, so a copy of a borrowed plane holds the real bytes and
// owns them. Row and column selections are not carried over.
Channel32::Channel32(const Channel32* other)
    : cells(std::make_unique<std::vector<unsigned char>>(other->cellData, other->cellData + other->cellCount)),
      stride(other->stride) {
    refreshView();
}

Channel32::~Channel32() = default;

void Channel32::recycle() {
    borrowed = false;
    cells->assign(1, 0);
    refreshView();
    stride = rowBase = rowBase2 = column = cursor = 0;
}

void Channel32::borrow(const unsigned char* data, int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > INT_MAX || data == nullptr)
        throw std::invalid_argument("Channel32: cannot borrow " + std::to_string(width) + " x " +
                                    std::to_string(height) + " cells");
    // Runs after the checks, so refused arguments leave the plane as it was; it also resets the
    // selections of the previous image.
    recycle();
    // never written through while borrowed: every write goes through own()
    cellData = const_cast<unsigned char*>(data);
    cellCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    borrowed = true;
    stride = width;
}

void Channel32::own() {
    // Must precede refreshView: cellData still points at the caller's bytes here. If the
    // allocation fails, borrowed stays true and the view remains usable.
    cells->assign(cellData, cellData + cellCount);
    borrowed = false;
    refreshView();
}

void Channel32::setSize(int width, int height) {
    // The vector holds no image while borrowed, so growing it without this copy would lose the
    // pixels.
    if (borrowed) own();
    if (width > 0 && height > 0) {
        const long long needed = static_cast<long long>(width) * height;
        // cell indexes are ints: refuse planes they cannot address
        if (needed > INT_MAX)
            throw std::invalid_argument("Channel32: " + std::to_string(width) + " x " + std::to_string(height) +
                                        " pixels, more than the " + std::to_string(INT_MAX) +
                                        " an image may hold");
        if (cells->size() < static_cast<size_t>(needed)) {
            // exactly what is asked: a vector's own growth may double it, and a
            // plane that grows step by step (enlargements) would keep twice its size
            cells->reserve(static_cast<size_t>(needed));
            cells->resize(static_cast<size_t>(needed), 0);
        }
        refreshView();
    }
    stride = width;
}

void Channel32::putRun(long long start, const unsigned char* src, int count) {
    checkRun(start, count);
    if (borrowed) own();
    if (count > 0) std::memcpy(cellData + start, src, static_cast<size_t>(count));
}

void Channel32::fillRun(long long start, unsigned int v, int count) {
    checkRun(start, count);
    if (borrowed) own();
    if (count > 0) std::memset(cellData + start, static_cast<unsigned char>(v), static_cast<size_t>(count));
}

void Channel32::mapRun(long long start, const Channel32& src, long long srcStart, int count,
                       const unsigned char* table) {
    checkRun(start, count);
    src.checkRun(srcStart, count);
    // Detaching comes before the pointers are taken because src may be this same plane, whose
    // cellData own() replaces.
    if (borrowed) own();
    const unsigned char* from = src.cellData + srcStart;
    unsigned char* to = cellData + start;
    for (int i = 0; i < count; ++i) to[i] = table[from[i]];
}

void Channel32::outsidePlane() { throw std::out_of_range("Channel32: index outside the plane"); }

void Channel32::refreshView() {
    cellData = cells->data();
    cellCount = cells->size();
}

}  // namespace Image
}  // namespace AztecCore
