// Module grids with a mode ring through the mode-message decoder and the
// layer reader, for every subtype, layer count and orientation. With a clear
// ring mask the mode message must read back as written (orientation
// included, or upright when the marks are skipped); a grid that does not
// match the announced size must be refused with std::out_of_range; any other
// exception is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/BarCode.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ModuleInput.h"
#include "fuzz/ModuleSymbol.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using VorlixFuzz::ModuleInput;
using VorlixFuzz::ModuleSymbol;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ModuleInput input = ModuleInput::parse(data, size);
    ModuleSymbol::Grid grid = ModuleSymbol::build(input);

    std::unique_ptr<AztecCore::Common::BitCyclicArray> ring = ModuleSymbol::readRing(grid, input.fullRange);
    for (int k = 0; k < ring->length(); ++k)
        if ((input.ringMask >> k) & 1) ring->set(k, !ring->get(k));

    BarCode record;
    record.subtype = input.fullRange ? AztecCore::Barcode::AztecFullrange : AztecCore::Barcode::AztecCompact;
    const bool read = AztecDecoder::processBullsEyeData(&record, ring.get(), input.skipOrientation);
    const uint64_t ringBits = (uint64_t{1} << ring->length()) - 1;
    // Without the marks the decoder takes the ring as lying upright.
    const bool upright = input.quarterTurns == 0 && !input.mirrored;
    if ((input.ringMask & ringBits) == 0 && (upright || !input.skipOrientation)) {
        VORLIX_FUZZ_CHECK(read, "a clean mode ring was not read");
        VORLIX_FUZZ_CHECK(record.getL() == input.layers(), "layer count read wrongly");
        VORLIX_FUZZ_CHECK(record.dataCodewords == input.dataCodewords(), "data codeword count read wrongly");
        VORLIX_FUZZ_CHECK(record.SS() == static_cast<int>(grid.size()), "symbol size does not follow the layers");
        if (!input.skipOrientation) {
            VORLIX_FUZZ_CHECK(record.mirrored == input.mirrored, "mirroring read wrongly");
            // turned first and mirrored after, so the turns count as they are
            VORLIX_FUZZ_CHECK(static_cast<int>(record.rotation) == input.quarterTurns,
                              "rotation read wrongly");
        }
    }
    if (!read) return 0;

    if (input.shortGrid) grid.back().pop_back();
    std::vector<std::vector<bool>*> columns;
    for (auto& column : grid) columns.push_back(&column);
    const bool fits = !input.shortGrid && record.SS() == static_cast<int>(grid.size());
    std::unique_ptr<std::vector<unsigned char>> bytes;
    try {
        bytes.reset(AztecDecoder::readModules(&record, &columns));
    } catch (const std::out_of_range&) {
        VORLIX_FUZZ_CHECK(!fits, "a grid of the symbol's size was refused");
        return 0;
    }
    VORLIX_FUZZ_CHECK(fits, "a grid of the wrong size was read");
    return 0;
}
