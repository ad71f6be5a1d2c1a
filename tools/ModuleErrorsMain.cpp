// vorlix-module-errors: how many modules the data stage samples wrongly on
// clean renders, per module size, before (the data stage's own grid) and
// after the refit of the mapping to the whole symbol. Every libzint size
// class is rendered upright, rotated and under perspective at 3 to 12 px per
// module; a grid counts against the libzint matrix in whichever of the eight
// orientations matches it best.
// Usage: vorlix-module-errors [--max-layers N]   (full-range layers, default 32)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/barcode/BarCodeReader.h"
#include "core/barcode/CandidateList.h"
#include "core/barcode/GridRefit.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::CandidateList;
using Bits = std::vector<std::vector<bool>>;  // [x][y]

// Wrong modules of `grid` against `m` in the best of the eight orientations.
int moduleErrors(const Bits& grid, const vorlix_test::ModuleMatrix& m) {
    const int n = m.width;
    if (static_cast<int>(grid.size()) != n) return n * n;
    int best = n * n;
    for (int o = 0; o < 8; ++o) {
        int errors = 0;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                int u = x, v = y;
                if (o & 4) u = n - 1 - u;
                for (int q = 0; q < (o & 3); ++q) {
                    const int t = u;
                    u = n - 1 - v;
                    v = t;
                }
                errors += grid[static_cast<size_t>(x)][static_cast<size_t>(y)] != m.at(u, v);
            }
        best = std::min(best, errors);
    }
    return best;
}

struct Tally {
    int grids = 0, notLocated = 0, withErrors = 0, errorSum = 0, maxErrors = 0;
    void add(int errors) {
        ++grids;
        if (errors > 0) ++withErrors;
        errorSum += errors;
        maxErrors = std::max(maxErrors, errors);
    }
};

struct Pose {
    const char* name;
    double angle, tiltX, tiltY;
};

}  // namespace

int main(int argc, char** argv) {
    int maxLayers = 32;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--max-layers") && i + 1 < argc) maxLayers = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: vorlix-module-errors [--max-layers N]\n");
            return 2;
        }
    }
    const Pose poses[] = {{"upright", 0, 0, 0}, {"rotated", 23, 0, 0}, {"perspective", 4, 24, -24}};
    std::vector<int> options = {1, 2, 3, 4};
    for (int layers : {1, 2, 4, 8, 12, 16, 24, 32})
        if (layers <= maxLayers) options.push_back(4 + layers);
    std::mt19937_64 rng(7);
    std::printf("| px/module | kind | grids | not located | before: grids with errors | mean | max "
                "| after: grids with errors | mean | max |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (int px = 3; px <= 12; ++px)
        for (const bool compact : {true, false}) {
            Tally before, after;
            for (const int option : options) {
                if ((option <= 4) != compact) continue;
                std::string payload;
                const int length = compact ? 6 * option : 10 * (option - 3);
                for (int k = 0; k < length; ++k) payload.push_back(static_cast<char>('A' + rng() % 26));
                const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, option, 0);
                if (m.empty()) continue;
                for (const Pose& pose : poses) {
                    vorlix_test::RenderOptions o;
                    o.moduleSize = px;
                    o.angleDeg = pose.angle;
                    o.tiltX = pose.tiltX;
                    o.tiltY = pose.tiltY;
                    const int side = static_cast<int>((m.width + 10) * px * 1.5);
                    o.width = std::max(320, side);
                    o.height = std::max(240, side);
                    o.supersample = side > 1200 ? 2 : 4;
                    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
                    AztecCore::Image::GrayBuf gray(frame.data(), o.width, o.height);
                    BarCodeReader engine;
                    engine.setGray(&gray);
                    CandidateList candidates(engine.findBarcodeSimple());
                    BarCode* record = candidates.first();
                    std::unique_ptr<BarCodeReader::BitGrid> grid;
                    if (engine.readBullsEye(record)) grid.reset(engine.readBitGrid(record));
                    if (!grid || static_cast<int>(grid->size()) != m.width) {
                        ++before.notLocated;
                        ++after.notLocated;
                        if (grid)
                            for (auto* column : *grid) delete column;
                        continue;
                    }
                    Bits first;
                    for (auto* column : *grid) {
                        first.push_back(*column);
                        delete column;
                    }
                    before.add(moduleErrors(first, m));
                    AztecCore::Barcode::SymbolCorners start, refit;
                    if (AztecCore::Barcode::cornersFromGridNodes(*record, start) &&
                        AztecCore::Barcode::refitCorners(gray, record->SS(), record->subtype == AztecCore::Barcode::AztecCompact, start, refit)) {
                        after.add(moduleErrors(AztecCore::Barcode::decideModules(
                                                   AztecCore::Barcode::sampleModules(gray, record->SS(), refit)),
                                               m));
                    } else
                        after.add(m.width * m.width);
                }
            }
            const auto mean = [](const Tally& t) { return t.grids ? static_cast<double>(t.errorSum) / t.grids : 0.0; };
            std::printf("| %d | %s | %d | %d | %d | %.1f | %d | %d | %.1f | %d |\n", px,
                        compact ? "compact" : "full-range", before.grids + before.notLocated, before.notLocated,
                        before.withErrors, mean(before), before.maxErrors, after.withErrors, mean(after),
                        after.maxErrors);
            std::fflush(stdout);
        }
    return 0;
}
