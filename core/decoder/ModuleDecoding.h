// SPDX-License-Identifier: Apache-2.0
// Decoding of a symbol given as a module matrix, without an image: bullseye
// kind, mode message, data layers, codeword correction and characters, with
// everything the decoder learnt on the way.
#pragma once

#include <string>
#include <vector>

#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

// Where a decoding stopped; None on success.
enum class ModuleFailure {
    None,
    NotSquare,      // the columns do not form an odd square of 15 or more modules
    NoBullseye,     // no bullseye rings around the centre module
    ModeMessage,    // the mode message did not read (orientation or correction)
    SizeMismatch,   // the mode message announces another symbol size
    DataLayers,     // the grid cannot hold the layers the mode message announces
    Correction,     // the data codewords could not be corrected
};

struct ModuleDecoding {
    ModuleFailure failure = ModuleFailure::NotSquare;
    std::string reason;  // one line saying why, empty on success
    // message bytes exactly as the camera path reports them
    std::vector<unsigned char> bytes;
    // the corrected data bits the bytes were translated from
    std::vector<bool> dataBits;
    // a reader-initialisation symbol: the flag bit of the mode message's
    // codeword count was set and is not counted in dataCodewords
    bool readerInit = false;
    // an 11 x 11 rune; its value, 0 .. 255, is the only content
    bool rune = false;
    int runeValue = -1;
    AztecSubtype subtype = AztecNone;
    int size = 0;  // modules per side
    int layers = 0;
    int dataCodewords = 0;
    int checkCodewords = 0;
    int correctedCodewords = 0;  // 0 when the symbol has no check codewords
    Rotation rotation = Rotation0;
    bool mirrored = false;

    bool ok() const { return failure == ModuleFailure::None; }
};

// columns[x][y], x from the left and y from the top as the symbol lies, true
// for a dark module; any orientation and mirroring. Never throws for a
// malformed matrix: the failure says what was wrong. A symbol whose data
// does not read as the mode message announces is read once more as a
// reader-initialisation symbol, accepted only within the verification
// margin; an 11 x 11 matrix is read as a rune.
ModuleDecoding decodeModules(const std::vector<std::vector<bool>>& columns);

// The data stage alone on a grid [x][y] (borrowed) whose mode message is in
// `record`: decoding fields of `out` are filled, subtype and orientation are
// taken from the record.
void decodeModuleGrid(const BarCode& record, std::vector<std::vector<bool>*>& grid, ModuleDecoding& out);

// The symbol's shape as the record gives it: subtype, size, layers, data and
// check codewords, orientation and mirroring; the rest of `out` stays.
void describeSymbol(const BarCode& record, ModuleDecoding& out);

// The record read as a reader-initialisation symbol: the flag bit taken out
// of its data codeword count, `readerInit` set. False when the count
// carries no flag bit, the record is flagged already, or the symbol is of
// a shape that is never one (compact of more than one layer, full-range of
// more than 22).
bool asReaderInit(const BarCode& record, BarCode& flagged);

// Whether a decoding read by a pass beyond the first keeps the correction
// budget of the verification margin: at least two check codewords, corrections within
// floor((K - 2) / 2).
bool withinMargin(const ModuleDecoding& d);

}  // namespace Barcode
}  // namespace AztecCore
