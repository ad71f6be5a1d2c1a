// SPDX-License-Identifier: Apache-2.0
// Module grids with a mode ring through the module-matrix decoder, for every
// subtype, layer count and orientation. With a clear ring mask the mode
// message must read back as written (orientation included, or upright when
// the marks are skipped); a grid that is not a square of the announced size
// must be refused with its reason; the decoder must never throw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/record/BarCode.h"
#include "core/decoder/ModuleDecoding.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ModuleInput.h"
#include "fuzz/ModuleSymbol.h"

namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::ModuleDecoding;
using AztecCore::Barcode::ModuleFailure;
using VorlixFuzz::ModuleInput;
using VorlixFuzz::ModuleSymbol;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ModuleInput input = ModuleInput::parse(data, size);
    ModuleSymbol::Grid grid = ModuleSymbol::build(input);
    ModuleSymbol::flipRing(grid, input.fullRange, input.ringMask);

    // The mode decoder on the ring, with or without the orientation marks.
    std::unique_ptr<AztecCore::Common::BitCyclicArray> ring = ModuleSymbol::readRing(grid, input.fullRange);
    BarCode record;
    record.subtype = input.fullRange ? AztecCore::Barcode::AztecFullrange : AztecCore::Barcode::AztecCompact;
    const bool read = AztecDecoder::processBullsEyeData(&record, ring.get(), input.skipOrientation);
    const uint64_t ringBits = (uint64_t{1} << ring->length()) - 1;
    // Without the marks the decoder takes the ring as lying upright.
    const bool upright = input.quarterTurns == 0 && !input.mirrored;
    const bool clean = (input.ringMask & ringBits) == 0;
    if (clean && (upright || !input.skipOrientation)) {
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

    // The whole matrix, which always reads the marks.
    if (input.shortGrid) grid.back().pop_back();
    const ModuleDecoding decoded = AztecCore::Barcode::decodeModules(grid);
    VORLIX_FUZZ_CHECK(decoded.ok() == decoded.reason.empty(), "a failure without a reason or a reason without one");
    if (input.shortGrid) {
        VORLIX_FUZZ_CHECK(decoded.failure == ModuleFailure::NotSquare, "a ragged grid was not refused");
        return 0;
    }
    VORLIX_FUZZ_CHECK(decoded.failure != ModuleFailure::NotSquare && decoded.failure != ModuleFailure::NoBullseye,
                      "the symbol's bullseye was not found");
    VORLIX_FUZZ_CHECK(decoded.subtype == record.subtype, "the bullseye was taken for the other subtype");
    if (!input.skipOrientation) {
        VORLIX_FUZZ_CHECK(read == (decoded.failure != ModuleFailure::ModeMessage),
                          "the matrix decoder and the ring disagree on the mode message");
        if (read) {
            // a reader-initialisation reading takes the flag bit out of the count
            const int flag = decoded.readerInit ? (record.subtype == AztecCore::Barcode::AztecCompact ? 32 : 1024) : 0;
            VORLIX_FUZZ_CHECK(decoded.layers == record.getL() && decoded.dataCodewords + flag == record.dataCodewords,
                              "the matrix decoder read other mode fields");
            // a damaged ring can be corrected into another mode message,
            // whose size the grid then rightly fails
            if (record.getL() == input.layers())
                VORLIX_FUZZ_CHECK(decoded.failure != ModuleFailure::SizeMismatch,
                                  "a grid of the symbol's size was refused");
        }
    }
    VORLIX_FUZZ_CHECK(!decoded.ok() || decoded.correctedCodewords <= decoded.checkCodewords / 2,
                      "more corrections than check codewords");
    return 0;
}
