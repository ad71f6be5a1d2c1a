#include "tools/ModuleDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/BarCode.h"
#include "core/common/BitCyclicArray.h"

namespace VorlixScan {
namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;

// Rings at Chebyshev distance 0 .. last from the centre alternate dark and
// light, starting dark: last = 6 for a full-range bullseye, 4 for a compact one.
bool bullseyeRings(const ModuleGrid& g, int last) {
    const int c = g.size / 2;
    for (int y = c - last; y <= c + last; ++y)
        for (int x = c - last; x <= c + last; ++x) {
            const int d = std::max(std::abs(x - c), std::abs(y - c));
            if (g.dark(x, y) != (d % 2 == 0)) return false;
        }
    return true;
}

// Ring at distance h, index 0 at its top-left corner module, clockwise.
std::unique_ptr<AztecCore::Common::BitCyclicArray> readRing(const ModuleGrid& g, int h) {
    const int c = g.size / 2;
    const int n = 2 * h;
    auto ring = std::make_unique<AztecCore::Common::BitCyclicArray>(4 * n);
    for (int k = 0; k < n; ++k) {
        ring->set(k, g.dark(c + k - h, c - h));
        ring->set(n + k, g.dark(c + h, c + k - h));
        ring->set(2 * n + k, g.dark(c + h - k, c + h));
        ring->set(3 * n + k, g.dark(c - h, c + h - k));
    }
    return ring;
}

}  // namespace

bool ModuleDecoder::decode(const ModuleGrid& grid, std::vector<unsigned char>& message,
                           std::string& reason) {
    if (grid.size < 15 || grid.size % 2 == 0 ||
        static_cast<int>(grid.columns.size()) != grid.size) {
        reason = "matrix of " + std::to_string(grid.size) +
                 " modules is no Aztec symbol (odd size of at least 15 expected)";
        return false;
    }
    BarCode record;
    if (bullseyeRings(grid, 6))
        record.subtype = AztecCore::Barcode::AztecFullrange;
    else if (bullseyeRings(grid, 4))
        record.subtype = AztecCore::Barcode::AztecCompact;
    else {
        reason = "no bullseye at the centre of the matrix";
        return false;
    }
    const bool compact = record.subtype == AztecCore::Barcode::AztecCompact;
    auto ring = readRing(grid, compact ? 5 : 7);
    if (!AztecDecoder::processBullsEyeData(&record, ring.get(), false)) {
        reason = "mode message could not be read";
        return false;
    }
    if (record.SS() != grid.size) {
        reason = "mode message announces " + std::to_string(record.SS()) +
                 " modules, the matrix has " + std::to_string(grid.size);
        return false;
    }
    std::vector<std::vector<bool>> columns = grid.columns;
    std::vector<std::vector<bool>*> pointers;
    for (auto& column : columns) pointers.push_back(&column);
    std::unique_ptr<std::vector<unsigned char>> bytes;
    try {
        bytes.reset(AztecDecoder::readModules(&record, &pointers));
    } catch (const std::exception& e) {
        reason = std::string("data layers could not be read: ") + e.what();
        return false;
    }
    if (!bytes) {
        reason = "data codewords could not be corrected";
        return false;
    }
    message = *bytes;
    return true;
}

}  // namespace VorlixScan
