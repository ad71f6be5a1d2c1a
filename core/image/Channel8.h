// SPDX-License-Identifier: Apache-2.0
// One byte plane of a colour image; every access is checked against the
// storage (std::out_of_range).
#pragma once

#include <memory>
#include <vector>

namespace AztecCore {
namespace Image {

class Channel8 {
public:
    // std::invalid_argument (the sizes in its text) beyond INT_MAX cells
    Channel8(int width, int height);
    ~Channel8();
    Channel8(const Channel8&) = delete;
    Channel8& operator=(const Channel8&) = delete;

    unsigned char get(int x, int y) const { return cell(static_cast<long long>(x) + static_cast<long long>(y) * stride); }
    void set(int x, int y, unsigned char v) { cell(static_cast<long long>(x) + static_cast<long long>(y) * stride) = v; }
    void selectRow(int y);
    // inline: colour loads and the gray conversion call these per pixel
    unsigned char rowGet(int x) const { return cell(static_cast<long long>(rowBase) + x); }
    void rowPut(int x, unsigned char v) { cell(static_cast<long long>(rowBase) + x) = v; }
    // Row y's cells as one raw run of `width` bytes, after one check that the
    // whole row lies in the plane (std::out_of_range otherwise).
    unsigned char* rowCells(int y) const {
        const long long base = static_cast<long long>(y) * stride;
        if (y < 0 || static_cast<unsigned long long>(base) + static_cast<unsigned long long>(stride) > cellCount)
            outsidePlane();
        return cellData + base;
    }

private:
    // a negative index wraps to a huge unsigned value: one comparison
    unsigned char& cell(long long index) const {
        if (static_cast<unsigned long long>(index) >= cellCount) outsidePlane();
        return cellData[static_cast<size_t>(index)];
    }
    [[noreturn]] static void outsidePlane();

    std::unique_ptr<std::vector<unsigned char>> cells;
    // the storage's begin and size (fixed after construction)
    unsigned char* cellData = nullptr;
    size_t cellCount = 0;
    int stride = 0;
    int rowBase = 0;
};

}  // namespace Image
}  // namespace AztecCore
