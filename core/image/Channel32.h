// Pixel plane of a GrayBuf: one byte per cell in one linear run, with row,
// second-row and column selections for fast scans. Values are stored modulo
// 256 and read back widened to 32 bits. Every access checks the linear index
// against the storage (std::out_of_range); a column outside the stride but
// inside the storage addresses a neighbouring row.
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

    // Enlarges the storage to width * height cells (new cells 0) when it is
    // smaller; never shrinks. stride becomes width.
    void setSize(int width, int height);

    unsigned int get(int x, int y) const { return cell(static_cast<long long>(x) + static_cast<long long>(y) * stride); }
    void set(int x, int y, unsigned int v) { cell(static_cast<long long>(x) + static_cast<long long>(y) * stride) = static_cast<unsigned char>(v); }

    void selectRow(int y) {
        rowBase = clampIndex(static_cast<long long>(y) * stride);
        cursor = rowBase - 1;
    }
    unsigned int rowGet(int x) const { return cell(static_cast<long long>(rowBase) + x); }
    void rowPut(int x, unsigned int v) { cell(static_cast<long long>(rowBase) + x) = static_cast<unsigned char>(v); }
    unsigned int rowGet() { return cell(++cursor); }
    void rowPut(unsigned int v) { cell(++cursor) = static_cast<unsigned char>(v); }

    void selectRow2(int y) { rowBase2 = clampIndex(static_cast<long long>(y) * stride); }
    unsigned int rowGet2(int x) const { return cell(static_cast<long long>(rowBase2) + x); }

    void selectCol(int x) { column = x; }
    unsigned int colGet(int y) const { return cell(static_cast<long long>(column) + static_cast<long long>(y) * stride); }
    void colPut(int y, unsigned int v) { cell(static_cast<long long>(column) + static_cast<long long>(y) * stride) = static_cast<unsigned char>(v); }

    int getStride() const { return stride; }
    size_t storageSize() const { return cells->size(); }

private:
    // a selection beyond the int range stays beyond the storage
    static int clampIndex(long long i) { return i > INT_MAX ? INT_MAX : (i < INT_MIN ? INT_MIN : static_cast<int>(i)); }
    unsigned char& cell(long long index) const {
        if (index < 0 || static_cast<unsigned long long>(index) >= cells->size())
            throw std::out_of_range("Channel32: index outside the plane");
        return (*cells)[static_cast<size_t>(index)];
    }

    std::unique_ptr<std::vector<unsigned char>> cells;
    int stride = 0;
    int rowBase = 0;
    int rowBase2 = 0;
    int column = 0;
    int cursor = 0;
};

}  // namespace Image
}  // namespace AztecCore
