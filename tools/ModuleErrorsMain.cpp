// SPDX-License-Identifier: Apache-2.0
// vorlix-module-errors: how many modules the data stage samples wrongly on
// clean renders, per module size, before (the data stage's own grid) and
// after the refit of the mapping to the whole symbol. Every libzint size
// class is rendered upright, rotated and under perspective at 3 to 12 px per
// module; a grid counts against the libzint matrix in whichever of the eight
// orientations matches it best. Grids come from the first pass, or from the
// second where the first finds no mode message, or from a bullseye fitted on
// gray levels (as the blurred-symbol pass has it) where neither does; "refit" is the corner search
// of GridRefit.h, "edge fit" the fit of ModuleEdgeFit.h.
// Usage: vorlix-module-errors [--max-layers N] [--list]   (full-range layers, default 32)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/locate/BarCodeReader.h"
#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/blur/BullseyeFit.h"
#include "core/locate/CandidateList.h"
#include "core/passes/refit/GridRefit.h"
#include "core/passes/refit/ModuleEdgeFit.h"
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
    int grids = 0, withErrors = 0, errorSum = 0, maxErrors = 0;
    void add(int errors) {
        ++grids;
        if (errors > 0) ++withErrors;
        errorSum += errors;
        maxErrors = std::max(maxErrors, errors);
    }
    double mean() const { return grids ? static_cast<double>(errorSum) / grids : 0.0; }
};

struct Pose {
    const char* name;
    double angle, tiltX, tiltY;
};

// The grid of the data stage on the record's symbol; empty when none.
Bits dataStageGrid(BarCodeReader& engine, BarCode* record) {
    std::unique_ptr<BarCodeReader::BitGrid> grid(engine.readBitGrid(record));
    Bits bits;
    if (!grid) return bits;
    for (auto* column : *grid) {
        bits.push_back(column ? *column : std::vector<bool>());
        delete column;
    }
    return bits;
}

// Where neither search pass reads a mode message: the bullseye fitted on
// gray levels near the frame centre and its ring read through that
// mapping, as the blurred-symbol pass locates symbols.
bool locateByBullseyeFit(BarCodeReader& engine, const AztecCore::Image::GrayBuf& gray, BarCode* record) {
    using AztecCore::Math::PointF;
    BarCode trial;
    const AztecCore::Math::PointI start(gray.getWidth() / 2, gray.getHeight() / 2);
    const PointF centre = engine.findSymbolCenter(&trial, start);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || centre.x < 0 || centre.y < 0) return false;
    AztecCore::Barcode::BullseyeMapping fit;
    const double maxModulePx = std::max(2.0, std::min(gray.getWidth(), gray.getHeight()) / 54.0);
    if (!AztecCore::Barcode::fitBullseye(gray, centre, maxModulePx, fit)) return false;
    for (const auto kind : {AztecCore::Barcode::AztecCompact, AztecCore::Barcode::AztecFullrange}) {
        BarCode symbol = trial;
        AztecCore::Barcode::placeUnderFit(engine, fit, kind, symbol);
        if (engine.readBullsEyeData(&symbol, 1.0)) {
            *record = symbol;
            return true;
        }
    }
    return false;
}

// Wrong modules of the grid sampled under `corners`; every module when the
// fit failed.
int errorsUnder(bool fitted, const AztecCore::Image::GrayBuf& gray, int SS,
                const AztecCore::Barcode::SymbolCorners& corners, const vorlix_test::ModuleMatrix& m) {
    if (!fitted) return m.width * m.width;
    return moduleErrors(AztecCore::Barcode::decideModules(AztecCore::Barcode::sampleModules(gray, SS, corners)), m);
}

}  // namespace

int main(int argc, char** argv) {
    int maxLayers = 32;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--max-layers") && i + 1 < argc) maxLayers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--list")) list = true;
        else {
            std::fprintf(stderr, "usage: vorlix-module-errors [--max-layers N] [--list]\n"
                                 "  --list  each grid with errors and each render the first pass does not locate\n"
                                 "          (standard error)\n");
            return 2;
        }
    }
    const Pose poses[] = {{"upright", 0, 0, 0},
                          {"rotated", 23, 0, 0},
                          {"perspective", 4, 24, -24},
                          {"perspective 35", 11, 35, 0}};
    std::vector<int> options = {1, 2, 3, 4};
    for (int layers : {1, 2, 4, 8, 12, 16, 24, 32})
        if (layers <= maxLayers) options.push_back(4 + layers);
    std::mt19937_64 rng(7);
    std::printf("| px/module | kind | grids | first pass: not located | second pass: not located "
                "| bullseye fit: not located | data stage: grids with errors | mean | max | refit: grids with errors | mean | max "
                "| edge fit: grids with errors | mean | max |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int px = 3; px <= 12; ++px)
        for (const bool compact : {true, false}) {
            Tally before, refitted, edges;
            int renders = 0, firstMissed = 0, bothMissed = 0, fitMissed = 0;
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
                    ++renders;
                    Bits first;
                    if (engine.readBullsEye(record)) first = dataStageGrid(engine, record);
                    if (static_cast<int>(first.size()) != m.width) {
                        // where the specified pass finds no mode message the
                        // second pass is the one that reads the symbol
                        ++firstMissed;
                        if (list)
                            std::fprintf(stderr, "%d px, size %d, %s: the first pass does not locate it\n", px, option,
                                         pose.name);
                        *record = BarCode();
                        first.clear();
                        if (engine.readBullsEyeSecondPass(record)) first = dataStageGrid(engine, record);
                        if (static_cast<int>(first.size()) != m.width) {
                            ++bothMissed;
                            if (list)
                                std::fprintf(stderr, "%d px, size %d, %s: the second pass does not locate it either\n",
                                             px, option, pose.name);
                            first.clear();
                            if (locateByBullseyeFit(engine, gray, record)) first = dataStageGrid(engine, record);
                            if (static_cast<int>(first.size()) != m.width) {
                                ++fitMissed;
                                continue;
                            }
                        }
                    }
                    const int SS = record->SS();
                    const bool isCompact = record->subtype == AztecCore::Barcode::AztecCompact;
                    AztecCore::Barcode::SymbolCorners start, refit, fitted;
                    const bool haveStart = AztecCore::Barcode::cornersFromGridNodes(*record, start);
                    const int e0 = moduleErrors(first, m);
                    const int e1 = errorsUnder(haveStart && AztecCore::Barcode::refitCorners(gray, SS, isCompact, start, refit),
                                               gray, SS, refit, m);
                    AztecCore::Barcode::SymbolCorners bullseye;
                    const int e2 = errorsUnder(AztecCore::Barcode::cornersFromBullseye(*record, bullseye) &&
                                                   AztecCore::Barcode::fitToModuleEdges(gray, SS, isCompact, bullseye, fitted),
                                               gray, SS, fitted, m);
                    before.add(e0);
                    refitted.add(e1);
                    edges.add(e2);
                    if (list && (e0 || e1 || e2))
                        std::fprintf(stderr, "%d px, size %d, %s: %d / %d / %d wrong modules\n", px, option, pose.name,
                                     e0, e1, e2);
                }
            }
            std::printf("| %d | %s | %d | %d | %d | %d | %d | %.1f | %d | %d | %.1f | %d | %d | %.1f | %d |\n", px,
                        compact ? "compact" : "full-range", renders, firstMissed, bothMissed, fitMissed, before.withErrors,
                        before.mean(), before.maxErrors, refitted.withErrors, refitted.mean(), refitted.maxErrors,
                        edges.withErrors, edges.mean(), edges.maxErrors);
            std::fflush(stdout);
        }
    return 0;
}
