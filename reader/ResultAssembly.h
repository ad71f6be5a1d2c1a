// SPDX-License-Identifier: Apache-2.0
// A ReadResult from what the decoder found: the module decoding, the
// message content its data bits hold, and the record's image geometry.
#pragma once

#include "core/record/BarCode.h"
#include "core/decoder/ModuleDecoding.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

// Status Read for a successful decoding, NotReadable when the mode message
// (or the rune) was read, else NothingFound; the content fields only when read.
ReadResult resultOf(const AztecCore::Barcode::ModuleDecoding& d);

// "]z" with the modifier of the result's content.
std::string symbologyIdentifier(const ReadResult& r, bool fnc1AfterIndicator);

// The symbol's outer corners in the frame, from the reference-grid nodes of
// a record whose data stage ran; false when the nodes give none.
bool symbolCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners);

// The same for a rune, from the bullseye mapping of its record.
bool runeCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners);

// The outer corners of any symbol whose mode message read, from the bullseye
// mapping extrapolated to the record's size: within a module or two on a
// flat symbol, where no data stage measured the grid.
bool modeMessageCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners);

}  // namespace ZELBarcodeReader
