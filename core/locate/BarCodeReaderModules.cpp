// SPDX-License-Identifier: Apache-2.0
// Data stage: every grid cell of 16 x 16 modules gets its own mapping from
// its four nodes, every module is sampled as a five-pixel mean and then
// judged against the darkest and lightest modules of a small window around
// it, so uneven lighting across the symbol does not matter.
#include "core/locate/BarCodeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/VerificationMargin.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

// Turns a located symbol into a bit grid and passes that to the decoder. readBitGrid has the
// reference nodes found, samples cell by cell into a module grid wider than the symbol, then cuts
// out the SS x SS modules around the centre and judges each as dark or light. Judging must wait
// until the cells are sampled, because a module's window can reach into neighbouring cells. Both
// grids are indexed by column first, then by row. Apart from this, getSymbolImage crops the gray
// image around the symbol.
constexpr int cellModules = 16;
constexpr int maxSide = 4000;  // largest side of a crop worth allocating

// Owns the rows of a bit grid handed out as raw pointers.
struct BitGridGuard {
    BarCodeReader::BitGrid* grid;
    explicit BitGridGuard(BarCodeReader::BitGrid* g) : grid(g) {}
    ~BitGridGuard() {
        if (!grid) return;
        for (std::vector<bool>* row : *grid) delete row;
        delete grid;
    }
    BitGridGuard(const BitGridGuard&) = delete;
    BitGridGuard& operator=(const BitGridGuard&) = delete;
    // Hands ownership to the caller; the destructor then finds null and deletes nothing.
    BarCodeReader::BitGrid* release() {
        BarCodeReader::BitGrid* g = grid;
        grid = nullptr;
        return g;
    }
};

// The window [lo, hi) of 4 entries around i, moved inside 0 .. size - 1 at
// the borders (7 entries there).
void moduleWindow(int i, int size, int& lo, int& hi) {
    // Away from the borders the window is i - 2 to i + 1, so i = 10 covers 8 to 11.
    lo = i - 2;
    hi = i + 2;
    if (lo < 0) {
        lo = 0;
        hi = 7;
    }
    // With size 32, i = 31 gives 24 to 30, which leaves out i itself; _isModuleDark covers this by
    // starting from the module's own value.
    if (hi >= size) {
        hi = size - 1;
        lo = std::max(hi - 7, 0);
    }
}

}  // namespace

// The guard frees the grid once the decoder has returned. If no grid could be read, the decoder is
// given null.
std::vector<unsigned char>* BarCodeReader::readModules(BarCode* record, FailedDataReads* failed) {
    BitGridGuard bits(readBitGrid(record));
    return AztecDecoder::readModules(record, bits.grid, failed);
}

std::vector<unsigned char>* BarCodeReader::readModules(BarCode* record, DataReadReport& report,
                                                      FailedDataReads* failed, int maxCorrections) {
    // Reset before any work, so nothing from an earlier read stays in the report.
    report = DataReadReport();
    BitGridGuard bits(readBitGrid(record));
    return AztecDecoder::readModules(record, bits.grid, report, failed, maxCorrections);
}

// Returns a new grid that the caller must free together with its columns, or null if the nodes or
// the symbol size do not fit. Also fills symbolImage with one gray value per module.
BarCodeReader::BitGrid* BarCodeReader::readBitGrid(BarCode* record) {
    if (!record) return nullptr;
    const bool compact = record->subtype == AztecCompact;
    const bool found = compact ? findReferenceGridCompact(record) : findReferenceGridFullrange(record);
    if (!found) return nullptr;

    // Cells on each side of the centre: 1 for a compact symbol, and 1, 2 or 3 for 1, 3 or 5
    // reference lines. The outermost cells end on the extrapolated nodes.
    const int a = compact ? 1 : (record->refLines() - 1) / 2 + 1;
    const int side = 2 * cellModules * a;
    const int SS = record->SS();
    // the symbol must lie inside the cells read (and a ≤ 5 keeps them on the node array)
    if (a < 1 || a > 5 || SS < 1 || SS > side - 1) return nullptr;

    std::vector<std::unique_ptr<std::vector<unsigned int>>> columns;
    ModuleGrid moduleGrid;
    columns.reserve(static_cast<size_t>(side));
    moduleGrid.reserve(static_cast<size_t>(side));
    for (int x = 0; x < side; ++x) {
        columns.emplace_back(new std::vector<unsigned int>(static_cast<size_t>(side), 0u));
        moduleGrid.push_back(columns.back().get());
    }
    for (int r = -a; r <= a - 1; ++r)
        for (int c = -a; c <= a - 1; ++c)
            readDataFromGridCell(record, 10 + c, 10 + r, &moduleGrid, cellModules * (c + a),
                                 cellModules * (r + a));

    symbolImage->setSize(SS, SS);
    symbolImage->clear(255);
    BitGridGuard bits(new BitGrid());
    bits.grid->reserve(static_cast<size_t>(SS));
    for (int n = 0; n < SS; ++n) bits.grid->push_back(new std::vector<bool>(static_cast<size_t>(SS)));
    // Module (0, 0) is at index 16 a, and the offset puts the symbol's middle there: side 32 and
    // SS 15 give 17 / 2 + 1 = 9, and 9 + 7 = 16.
    const int off = (side - SS) / 2 + 1;
    for (int m = 0; m < SS; ++m)
        for (int n = 0; n < SS; ++n) {
            (*(*bits.grid)[static_cast<size_t>(n)])[static_cast<size_t>(m)] =
                _isModuleDark(&moduleGrid, n + off, m + off);
            symbolImage->set(n, m, (*moduleGrid[static_cast<size_t>(n + off)])[static_cast<size_t>(m + off)]);
        }
    return bits.release();
}

// Samples one cell into the block of the grid that starts at (x0, y0), replacing the reader's
// transform and sampleOffset on the way. A cell or block that does not fit is skipped before
// anything is written.
void BarCodeReader::readDataFromGridCell(BarCode* record, int i, int j, ModuleGrid* grid, int x0, int y0) {
    if (!record || !grid || i < 0 || j < 0 || i + 1 >= 20 || j + 1 >= 20) return;
    const int64_t columns = static_cast<int64_t>(grid->size());
    if (x0 < 0 || y0 < 0 || x0 + cellModules > columns) return;
    for (int u = 0; u < cellModules; ++u) {
        const std::vector<unsigned int>* col = (*grid)[static_cast<size_t>(x0 + u)];
        if (!col || static_cast<int64_t>(y0) + cellModules > static_cast<int64_t>(col->size())) return;
    }
    const auto& g = record->gridPoints;
    setTransform(PointF(0, 0), PointF(16, 0), PointF(16, 16), PointF(0, 16), g[i][j], g[i + 1][j],
                 g[i + 1][j + 1], g[i][j + 1]);
    sampleOffset = record->sampleOffset;
    const bool compact = record->subtype == AztecCompact;
    // Nodes are module centres at 0 and 16, so whole numbers hit the centres, and module 16 is
    // left to the next cell.
    for (int v = 0; v < cellModules; ++v)
        for (int u = 0; u < cellModules; ++u)
            (*(*grid)[static_cast<size_t>(x0 + u)])[static_cast<size_t>(y0 + v)] =
                compact ? getModuleCompact(u, v) : getModule(u, v);
}

bool BarCodeReader::_isModuleDark(ModuleGrid* grid, int x, int y) const {
    if (!grid || grid->empty() || !(*grid)[0]) return false;
    const int W = static_cast<int>(grid->size());
    const int H = static_cast<int>((*grid)[0]->size());
    if (x < 0 || y < 0 || x >= W || y >= H) return false;
    int x0, x1, y0, y1;
    moduleWindow(x, W, x0, x1);
    moduleWindow(y, H, y0, y1);
    const unsigned int value = (*(*grid)[static_cast<size_t>(x)])[static_cast<size_t>(y)];
    // Starting from the module's own value keeps it inside the range even where the window misses
    // it.
    uint32_t lo = value, hi = value;
    for (int p = x0; p < x1; ++p) {
        const std::vector<unsigned int>* col = (*grid)[static_cast<size_t>(p)];
        if (!col) continue;
        const int rows = std::min(y1, static_cast<int>(col->size()));
        for (int q = y0; q < rows; ++q) {
            const uint32_t v = (*col)[static_cast<size_t>(q)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // With extremes 40 and 200 the threshold is 120: 119 is dark, 120 is light. In a window of one
    // single value the module counts as light.
    return value < ((hi + lo) >> 1);
}

// Returns a new image that the caller owns, empty rather than null on failure. The crop is upright
// and centred on key point 0.
Image::GrayBuf* BarCodeReader::getSymbolImage(BarCode* record) {
    std::unique_ptr<Image::GrayBuf> crop(new Image::GrayBuf());
    if (!record) return crop.release();
    const PointF* k = record->keyPoints;
    // A tenth of the mean width of the box at key points 9 to 12. Corners 50 pixels apart give 5,
    // so the crop is 500 pixels wide, ten times the box.
    const double sx = ((k[11].x - k[12].x) + (k[10].x - k[9].x)) / 2 / 10;
    const double sy = ((k[11].y - k[10].y) + (k[12].y - k[9].y)) / 2 / 10;
    const double wd = 100 * sx, hd = 100 * sy;
    // a size that is not finite or beyond the largest crop gives an empty image, unallocated
    if (!std::isfinite(wd) || !std::isfinite(hd) || wd >= maxSide + 1.0 || hd >= maxSide + 1.0)
        return crop.release();
    const int w = static_cast<int>(wd), h = static_cast<int>(hd);
    const double left = k[0].x - 50 * sx, top = k[0].y - 50 * sy;
    // A box turned by half a circle has negative sizes and ends here. The corner must fit an int
    // before it is cast below.
    if (w <= 0 || h <= 0 || !Math::Basic::fitsInt(left) || !Math::Basic::fitsInt(top))
        return crop.release();
    crop->setSize(w, h);
    crop->clear(255);
    // Kept in 64 bits, since corner plus column may pass the int range.
    const int64_t x0 = static_cast<int>(left), y0 = static_cast<int>(top);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const int64_t x = x0 + column, y = y0 + row;
            const unsigned int v = (gray && x <= INT32_MAX && y <= INT32_MAX)
                                       ? gray->get(static_cast<int>(x), static_cast<int>(y))
                                       : Image::GrayBuf::outside;
            // Only the low byte is stored, which for the outside value 999999999 is 255, so pixels
            // beyond the image come out white.
            crop->set(column, row, v & 0xffu);
        }
    return crop.release();
}

}  // namespace Barcode
}  // namespace AztecCore
