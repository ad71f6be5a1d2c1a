// One byte plane of a colour image; every access is checked against the
// storage (std::out_of_range).
#pragma once

#include <memory>
#include <vector>

namespace AztecCore {
namespace Image {

class Channel8 {
public:
    Channel8(int width, int height);
    ~Channel8();
    Channel8(const Channel8&) = delete;
    Channel8& operator=(const Channel8&) = delete;

    unsigned char get(int x, int y) const;
    void set(int x, int y, unsigned char v);
    void selectRow(int y);
    unsigned char rowGet(int x) const;
    void rowPut(int x, unsigned char v);

private:
    unsigned char& cell(long long index) const;

    std::unique_ptr<std::vector<unsigned char>> cells;
    int stride = 0;
    int rowBase = 0;
};

}  // namespace Image
}  // namespace AztecCore
