// SPDX-License-Identifier: Apache-2.0
#include "tools/ceiling/PrintedSymbol.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/MatrixBullseye.h"
#include "core/decoder/VerificationMargin.h"

namespace vorlix_ceiling {
namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::MatrixBullseye;
using Columns = std::vector<std::vector<bool>>;  // [x][y]

// `withinMargin`: the read must also pass the verification margin.
bool readsAs(BarCode record, Columns grid, const std::string& payload, bool withinMargin) {
    std::vector<std::vector<bool>*> pointers;
    for (auto& c : grid) pointers.push_back(&c);
    AztecCore::Barcode::DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> bytes;
    try {
        bytes.reset(AztecDecoder::readModules(&record, &pointers, report));
    } catch (const std::out_of_range&) {
        return false;  // a ring read the wrong way gave another symbol size
    }
    return bytes && (!withinMargin || AztecCore::Barcode::passesVerificationMargin(report)) &&
           std::string(bytes->begin(), bytes->end()) == payload;
}

// The grid upright: the ring read with its orientation marks ignored (a
// dot left out there spoils them), then by them.
bool uprightDecodes(const Columns& grid, const std::string& payload, bool withinMargin) {
    const int n = static_cast<int>(grid.size());
    const auto dark = [&grid](int x, int y) { return grid[static_cast<size_t>(x)][static_cast<size_t>(y)]; };
    // both kinds: a dot left out of the bullseye breaks its rings, and the
    // payload tells a wrong kind
    for (const auto kind : {AztecCore::Barcode::AztecFullrange, AztecCore::Barcode::AztecCompact})
        for (const bool skipOrientation : {true, false}) {
            BarCode record;
            record.subtype = kind;
            auto ring = MatrixBullseye::modeRing(n, kind, dark);
            if (!AztecDecoder::processBullsEyeData(&record, ring.get(), skipOrientation)) continue;
            if (readsAs(record, grid, payload, withinMargin)) return true;
            // zint wraps the data codeword count of compact symbols above 64
            BarCode wrapped = record;
            wrapped.dataCodewords += 64;
            if (kind == AztecCore::Barcode::AztecCompact && wrapped.dataCodewords < wrapped.C_w() &&
                readsAs(wrapped, grid, payload, withinMargin))
                return true;
        }
    return false;
}

bool decodes(const vorlix_test::ModuleMatrix& printed, const std::string& payload, bool withinMargin) {
    const int n = printed.width;
    if (n == 0 || printed.height != n) return false;
    Columns grid(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n)));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = printed.at(x, y);
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int turn = 0; turn < 4; ++turn) {
            if (uprightDecodes(grid, payload, withinMargin)) return true;
            Columns turned = grid;  // a quarter turn clockwise
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    turned[static_cast<size_t>(n - 1 - y)][static_cast<size_t>(x)] = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
            grid.swap(turned);
        }
        std::reverse(grid.begin(), grid.end());
    }
    return false;
}

}  // namespace

bool decodesWithinMargin(const vorlix_test::ModuleMatrix& printed, const std::string& payload) {
    return decodes(printed, payload, true);
}

bool decodesWithFullCorrection(const vorlix_test::ModuleMatrix& printed, const std::string& payload) {
    return decodes(printed, payload, false);
}

}  // namespace vorlix_ceiling
