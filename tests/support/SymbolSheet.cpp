// SPDX-License-Identifier: Apache-2.0
#include "tests/support/SymbolSheet.h"

#include <algorithm>
#include <cmath>

namespace vorlix_test {

double tileReach(const PlacedSymbol& s) {
    const int side = std::max(s.matrix.width, s.matrix.height) + 4;
    return std::ceil(side * s.moduleSize * 0.7072) + 2;
}

SymbolSheet renderSheet(int width, int height, std::vector<PlacedSymbol> symbols, double blurSigma,
                        double noiseSigma, uint32_t seed) {
    SymbolSheet sheet;
    sheet.width = width;
    sheet.height = height;
    RenderOptions o;
    sheet.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), static_cast<uint8_t>(o.light));
    for (size_t k = 0; k < symbols.size(); ++k) {
        const PlacedSymbol& s = symbols[k];
        const int reach = static_cast<int>(tileReach(s));
        // the tile's centre pixel corner lies on the symbol's centre
        const int x0 = static_cast<int>(std::floor(s.centreX)) - reach;
        // May be negative near the frame edge; the copy loop below drops what falls outside.
        const int y0 = static_cast<int>(std::floor(s.centreY)) - reach;
        o.width = o.height = 2 * reach;
        o.moduleSize = s.moduleSize;
        o.angleDeg = s.angleDeg;
        // The tile is placed on whole pixels and the renderer adds the fraction: a centre at 100.3
        // with reach 56 puts the tile at 44 and the symbol at 44 + 56 + 0.3.
        o.offsetX = s.centreX - std::floor(s.centreX);
        o.offsetY = s.centreY - std::floor(s.centreY);
        o.blurSigma = blurSigma;
        o.noiseSigma = noiseSigma;
        // Tiles with equal seeds would carry the same noise pattern.
        o.seed = seed * 7919u + static_cast<uint32_t>(k);
        const std::vector<uint8_t> tile = renderFrame(s.matrix, o);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const int fx = x0 + x, fy = y0 + y;
                if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
                const uint8_t v = tile[static_cast<size_t>(y) * static_cast<size_t>(o.width) + static_cast<size_t>(x)];
                // Pixels are overwritten, not blended, so where tiles overlap the later symbol
                // wins. Inverting the whole tile turns its quiet zone into the dark patch.
                sheet.pixels[static_cast<size_t>(fy) * static_cast<size_t>(width) + static_cast<size_t>(fx)] =
                    s.lightOnDark ? static_cast<uint8_t>(255 - v) : v;
            }
    }
    sheet.symbols = std::move(symbols);
    return sheet;
}

std::vector<std::pair<double, double>> gridCentres(int width, int height, int count, double reach,
                                                   std::mt19937_64& rng) {
    std::vector<std::pair<double, double>> out;
    if (count <= 0) return out;
    // the layout of cells nearest square that holds them all
    int bestColumns = 0;
    double bestCell = 0;
    // Five cells on 1920 x 1080: three columns need two rows and give min(640, 540) = 540, more
    // than any other count. A tie keeps the fewer columns.
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double cell = std::min(static_cast<double>(width) / columns, static_cast<double>(height) / rows);
        if (cell > bestCell) {
            bestCell = cell;
            bestColumns = columns;
        }
    }
    const int rows = (count + bestColumns - 1) / bestColumns;
    const double cw = static_cast<double>(width) / bestColumns, ch = static_cast<double>(height) / rows;
    if (2 * reach > std::min(cw, ch)) return out;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < count; ++k) {
        const int c = k % bestColumns, r = k / bestColumns;
        // Staying `reach` away from the cell's borders keeps neighbouring tiles apart.
        const double x = c * cw + reach + unit(rng) * (cw - 2 * reach);
        const double y = r * ch + reach + unit(rng) * (ch - 2 * reach);
        out.emplace_back(x, y);
    }
    return out;
}

}  // namespace vorlix_test
