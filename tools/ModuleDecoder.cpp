/*
 * Decodes a matrix that is already sampled, so no image search is involved. The symbol kind comes
 * from the centre, the mode message from the ring around it, and the data layers are read last.
 * One BarCode record carries the results from step to step, which fixes their order, and a failing
 * step returns its reason before message is written.
 */
#include "tools/ModuleDecoder.h"

#include <exception>
#include <memory>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/BarCode.h"
#include "core/barcode/MatrixBullseye.h"
#include "core/common/BitCyclicArray.h"

namespace VorlixScan {
using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::MatrixBullseye;

bool ModuleDecoder::decode(const ModuleGrid& grid, std::vector<unsigned char>& message,
                           std::string& reason) {
    // Only the number of columns is checked; each must hold size entries, as ModuleGrid::dark
    // indexes without a bounds check.
    if (grid.size < 15 || grid.size % 2 == 0 ||
        static_cast<int>(grid.columns.size()) != grid.size) {
        reason = "matrix of " + std::to_string(grid.size) +
                 " modules is no Aztec symbol (odd size of at least 15 expected)";
        return false;
    }
    const auto dark = [&grid](int x, int y) { return grid.dark(x, y); };
    BarCode record;
    record.subtype = MatrixBullseye::kind(grid.size, dark);
    if (record.subtype == AztecCore::Barcode::AztecNone) {
        reason = "no bullseye at the centre of the matrix";
        return false;
    }
    auto ring = MatrixBullseye::modeRing(grid.size, record.subtype, dark);
    if (!AztecDecoder::processBullsEyeData(&record, ring.get(), false)) {
        reason = "mode message could not be read";
        return false;
    }
    if (record.SS() != grid.size) {
        reason = "mode message announces " + std::to_string(record.SS()) +
                 " modules, the matrix has " + std::to_string(grid.size);
        return false;
    }
    // readModules takes pointers to mutable columns, so it works on a copy and the caller's grid
    // stays unchanged. The copy must not be resized once the pointers are taken.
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
    // A null result is a second way to fail, apart from the exception above.
    if (!bytes) {
        reason = "data codewords could not be corrected";
        return false;
    }
    message = *bytes;
    return true;
}

}  // namespace VorlixScan
