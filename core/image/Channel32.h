// SPDX-License-Identifier: Apache-2.0
// Pixel plane of a GrayBuf: one byte per cell in one linear run, with row,
// second-row and column selections for fast scans. Values are stored modulo
// 256 and read back widened to 32 bits. Every access checks the linear index
// against the storage (std::out_of_range); a column outside the stride but
// inside the storage addresses a neighbouring row. The run copies check the
// whole run once and then move bytes without a check per cell.
#pragma once

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace AztecCore {
namespace Image {

class Channel32 {
public:
    Channel32();
    explicit Channel32(const Channel32* other);  // copy of cells and stride
    ~Channel32();
    Channel32(const Channel32&) = delete;
    Channel32& operator=(const Channel32&) = delete;

    // Back to the state of a new plane (one cell, 0), keeping the storage's
    // capacity so that the next setSize need not allocate.
    void recycle();

    // Becomes a plane of width x height cells that reads the caller's
    // bytes in place (row-major, no padding; they must stay alive and
    // unchanged until recycle, setSize or a write): the first write copies
    // them into the plane's own storage, so writes never reach the caller.
    // The sizes must be positive with at most INT_MAX cells.
    void borrow(const unsigned char* data, int width, int height);

    // Enlarges the storage to width * height cells (new cells 0) when it is
    // smaller; never shrinks. stride becomes width. More than INT_MAX cells
    // raise std::invalid_argument (the sizes in its text), std::bad_alloc
    // when memory runs out.
    void setSize(int width, int height);

    unsigned int get(int x, int y) const { return cell(static_cast<long long>(x) + static_cast<long long>(y) * stride); }
    void set(int x, int y, unsigned int v) { writableCell(static_cast<long long>(x) + static_cast<long long>(y) * stride) = static_cast<unsigned char>(v); }

    void selectRow(int y) {
        rowBase = clampIndex(static_cast<long long>(y) * stride);
        cursor = rowBase - 1;
    }
    unsigned int rowGet(int x) const { return cell(static_cast<long long>(rowBase) + x); }
    void rowPut(int x, unsigned int v) { writableCell(static_cast<long long>(rowBase) + x) = static_cast<unsigned char>(v); }
    unsigned int rowGet() { return cell(++cursor); }
    void rowPut(unsigned int v) { writableCell(++cursor) = static_cast<unsigned char>(v); }

    void selectRow2(int y) { rowBase2 = clampIndex(static_cast<long long>(y) * stride); }
    unsigned int rowGet2(int x) const { return cell(static_cast<long long>(rowBase2) + x); }

    void selectCol(int x) { column = x; }
    unsigned int colGet(int y) const { return cell(static_cast<long long>(column) + static_cast<long long>(y) * stride); }
    void colPut(int y, unsigned int v) { writableCell(static_cast<long long>(column) + static_cast<long long>(y) * stride) = static_cast<unsigned char>(v); }

    // count cells from linear index start: copied from src (caller's, count
    // bytes), or all set to v. std::out_of_range unless the whole run lies
    // in the storage; nothing is written then.
    void putRun(long long start, const unsigned char* src, int count);
    void fillRun(long long start, unsigned int v, int count);
    // count cells from start become table[cell] of the run of `src` from
    // srcStart (table: 256 entries); the same checks on both runs.
    void mapRun(long long start, const Channel32& src, long long srcStart, int count,
                const unsigned char* table);

    // The count cells from linear index start as one raw run, for scans that
    // would otherwise check every cell; std::out_of_range unless the whole
    // run lies in the storage. The writable run of a borrowed plane copies
    // it first: scans that only read take the const one.
    unsigned char* runPointer(long long start, int count) {
        checkRun(start, count);
        if (borrowed) own();
        return cellData + start;
    }
    const unsigned char* runPointer(long long start, int count) const {
        checkRun(start, count);
        return cellData + start;
    }

    int getStride() const { return stride; }
    size_t storageSize() const { return cellCount; }

private:
    // a selection beyond the int range stays beyond the storage
    static int clampIndex(long long i) { return i > INT_MAX ? INT_MAX : (i < INT_MIN ? INT_MIN : static_cast<int>(i)); }
    // a negative index wraps to a huge unsigned value, so one comparison
    // rejects both sides
    unsigned char& cell(long long index) const {
        if (static_cast<unsigned long long>(index) >= cellCount) outsidePlane();
        return cellData[static_cast<size_t>(index)];
    }
    unsigned char& writableCell(long long index) {
        if (borrowed) own();
        return cell(index);
    }
    // a borrowed plane takes its own copy of the caller's bytes
    void own();
    [[noreturn]] static void outsidePlane();
    // inline: the fills check three rows per run
    void checkRun(long long start, int count) const {
        if (count <= 0) return;
        // start < size and count <= size - start: no sum that could overflow
        if (static_cast<unsigned long long>(start) >= cellCount ||
            static_cast<unsigned long long>(count) > cellCount - static_cast<size_t>(start))
            outsidePlane();
    }
    void refreshView();

    std::unique_ptr<std::vector<unsigned char>> cells;
    // the storage's begin and size, kept beside it so that an access reads
    // two members instead of following the owner pointer
    unsigned char* cellData = nullptr;
    size_t cellCount = 0;
    bool borrowed = false;  // cellData is the caller's, not `cells`
    int stride = 0;
    int rowBase = 0;
    int rowBase2 = 0;
    int column = 0;
    int cursor = 0;
};

}  // namespace Image
}  // namespace AztecCore
