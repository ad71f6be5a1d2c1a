// SPDX-License-Identifier: Apache-2.0
#include "core/decoder/ModuleDecoding.h"

#include <memory>
#include <stdexcept>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/MatrixBullseye.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace AztecCore {
namespace Barcode {
namespace {

// Works on a copy of `d`, so whatever was learnt before the failure is returned with it.
ModuleDecoding failed(ModuleDecoding d, ModuleFailure failure, std::string reason) {
    d.failure = failure;
    d.reason = std::move(reason);
    return d;
}

// An empty matrix passes as square, so callers have to test the size as well.
bool square(const std::vector<std::vector<bool>>& columns) {
    for (const auto& column : columns)
        if (column.size() != columns.size()) return false;
    return true;
}

}  // namespace

void describeSymbol(const BarCode& record, ModuleDecoding& out) {
    out.subtype = record.subtype;
    out.size = record.SS();
    out.layers = record.getL();
    out.dataCodewords = record.dataCodewords;
    out.checkCodewords = record.K();
    out.rotation = record.rotation;
    out.mirrored = record.mirrored;
}

// Reads the codewords off the grid, corrects them and translates the bits to bytes, and stops at
// the first stage that fails. The shape is filled in and old results are cleared beforehand, so a
// failed read reports its shape but no content from an earlier use of `out`.
void decodeModuleGrid(const BarCode& record, std::vector<std::vector<bool>*>& grid, ModuleDecoding& out) {
    describeSymbol(record, out);
    out.bytes.clear();
    out.dataBits.clear();
    out.correctedCodewords = 0;

    std::unique_ptr<Common::BitCyclicArray> sequence;
    try {
        sequence = AztecDecoder::codewordSequence(record, grid);
    } catch (const std::out_of_range& e) {
        out.failure = ModuleFailure::DataLayers;
        out.reason = std::string("data layers could not be read: ") + e.what();
        return;
    }
    // The correction takes a record it may write to; the copy keeps the caller's record, from
    // which the counts below are taken, unchanged.
    BarCode working = record;
    int corrected = 0;
    std::unique_ptr<Common::BitCyclicArray> data;
    try {
        // A missing sequence leaves `data` null, which the test below reports as a failed
        // correction.
        if (sequence) data.reset(AztecDecoder::correctAztecData(sequence.get(), &working, corrected));
    } catch (const std::exception& e) {
        out.failure = ModuleFailure::Correction;
        out.reason = std::string("data codewords could not be corrected: ") + e.what();
        return;
    }
    if (!data || data->length() < 1) {
        out.failure = ModuleFailure::Correction;
        out.reason = "data codewords could not be corrected: the mode message announces " +
                     std::to_string(record.dataCodewords) + " data codewords of " +
                     std::to_string(record.C_w());
        return;
    }
    // The translation returns a new vector that is owned here.
    std::unique_ptr<std::vector<unsigned char>> bytes(AztecDecoder::translateFromBinaryStream(data.get()));
    out.bytes = *bytes;
    out.dataBits.resize(static_cast<size_t>(data->length()));
    for (int k = 0; k < data->length(); ++k) out.dataBits[static_cast<size_t>(k)] = data->get(k);
    // the correction count reads C_w where there is nothing to correct
    out.correctedCodewords = record.K() > 0 ? corrected : 0;
    // A fresh ModuleDecoding starts out as failed, so success has to be set explicitly, and only
    // once all stages are through.
    out.failure = ModuleFailure::None;
    out.reason.clear();
}

bool asReaderInit(const BarCode& record, BarCode& flagged) {
    // encoders make reader-initialisation symbols only in these shapes,
    // where a count with the flag bit exceeds every symbol's capacity
    const bool compact = record.subtype == AztecCompact;
    const bool shape = compact ? record.getL() == 1 : record.subtype == AztecFullrange && record.getL() <= 22;
    const int flag = compact ? 32 : 1024;
    // The count must exceed the flag, so at least one data codeword remains: a compact count of 37
    // becomes 5, while exactly 32 is refused. `flagged` is written only when the answer is true.
    if (record.readerInit || !shape || record.dataCodewords <= flag) return false;
    flagged = record;
    flagged.dataCodewords = record.dataCodewords - flag;
    flagged.readerInit = true;
    return true;
}

bool withinMargin(const ModuleDecoding& d) {
    const int K = d.checkCodewords;
    // K = 10 allows 4 corrections, K = 2 or 3 none. K is tested separately because (1 - 2) / 2
    // truncates to 0 and would let a clean read with K = 1 pass.
    return d.ok() && K >= 2 && d.correctedCodewords <= (K - 2) / 2;
}

namespace {

// A rune has no data layers: its value is read from the 40 modules of the ring at distance 5. The
// caller must have checked the bullseye. The record only carries the subtype in and the
// orientation out.
template <class Dark>
ModuleDecoding decodeRune(const Dark& dark) {
    ModuleDecoding d;
    d.size = 11;
    d.subtype = AztecCompact;
    d.rune = true;
    BarCode record;
    record.subtype = AztecCompact;
    const auto ring = MatrixBullseye::modeRing(11, AztecCompact, dark);
    int value = -1, corrected = 0;
    if (!AztecDecoder::processRuneData(&record, ring.get(), value, corrected))
        return failed(d, ModuleFailure::ModeMessage, "rune value could not be read");
    d.rotation = record.rotation;
    d.mirrored = record.mirrored;
    // Copied only after a successful read, so runeValue stays -1 on failure.
    d.runeValue = value;
    d.correctedCodewords = corrected;
    d.failure = ModuleFailure::None;
    return d;
}

}  // namespace

ModuleDecoding decodeModules(const std::vector<std::vector<bool>>& columns) {
    ModuleDecoding d;
    const int n = static_cast<int>(columns.size());
    d.size = n;
    // Indexes without a bounds check, so it may be called only once square() has held.
    const auto dark = [&columns](int x, int y) {
        return static_cast<bool>(columns[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    };
    // Runes come first because the size test below refuses 11. Eleven columns of other heights
    // fall through to that test and end as NotSquare.
    if (n == 11 && square(columns)) {
        if (!MatrixBullseye::rune(n, dark)) return failed(d, ModuleFailure::NoBullseye, "no bullseye at the centre of the matrix");
        return decodeRune(dark);
    }
    if (n < 15 || n % 2 == 0 || !square(columns))
        return failed(d, ModuleFailure::NotSquare,
                      "matrix of " + std::to_string(n) +
                          " modules is no Aztec symbol (11 for a rune, else an odd size of at least 15 expected)");
    BarCode record;
    record.subtype = MatrixBullseye::kind(n, dark);
    d.subtype = record.subtype;
    if (record.subtype == AztecNone)
        return failed(d, ModuleFailure::NoBullseye, "no bullseye at the centre of the matrix");
    const auto ring = MatrixBullseye::modeRing(n, record.subtype, dark);
    // Fills the layer and codeword counts and the orientation in the record, which SS(), K() and
    // the data stage depend on.
    if (!AztecDecoder::processBullsEyeData(&record, ring.get(), false))
        return failed(d, ModuleFailure::ModeMessage, "mode message could not be read");
    // Copied before the size is compared, so that a mismatch still reports what the mode message
    // said.
    d.layers = record.getL();
    d.dataCodewords = record.dataCodewords;
    d.checkCodewords = record.K();
    d.rotation = record.rotation;
    d.mirrored = record.mirrored;
    if (record.SS() != n)
        return failed(d, ModuleFailure::SizeMismatch,
                      "mode message announces " + std::to_string(record.SS()) +
                          " modules, the matrix has " + std::to_string(n));

    // The grid takes pointers to mutable columns, which the const argument cannot give. They point
    // into `copy`, which must keep its size while the grid is in use.
    std::vector<std::vector<bool>> copy = columns;
    std::vector<std::vector<bool>*> grid;
    grid.reserve(copy.size());
    for (auto& column : copy) grid.push_back(&column);
    decodeModuleGrid(record, grid, d);
    BarCode flagged;
    if (!d.ok() && asReaderInit(record, flagged)) {
        // The second read goes into its own result, so if it is refused the caller gets the
        // failure of the first one.
        ModuleDecoding init;
        decodeModuleGrid(flagged, grid, init);
        init.readerInit = true;
        if (withinMargin(init)) return init;
    }
    return d;
}

}  // namespace Barcode
}  // namespace AztecCore
