// SPDX-License-Identifier: Apache-2.0
// What one of the passes after the table of passes may still spend, within
// one frame, on data reads that fail. A failed Reed-Solomon decode costs
// about the square of the check codewords: a few of the largest symbols
// cost as much as thousands of small ones, and a symbol whose mode message
// reads over garbage data would otherwise be decoded many times by every
// later pass.
#pragma once

#include <utility>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FailedDataReads.h"
#include "core/record/FitBudget.h"

namespace AztecCore {
namespace Barcode {

class DecodeBudget {
public:
    DecodeBudget() = default;
    // With the frame's record of failed corrections (borrowed; shared by
    // the passes of a frame): a pass's read of bits that failed before is
    // refused without correcting them again, and spends as if corrected.
    explicit DecodeBudget(FailedDataReads* frameFailures, bool readerInit = false)
        : failures(frameFailures), readerInit(readerInit) {}
    FailedDataReads* failedReads() const { return failures; }
    // Whether the pass's data reads take a symbol whose data does not read
    // once more as a reader-initialisation symbol (the read entry points do;
    // recognize does not).
    bool readsReaderInit() const { return readerInit; }
    // The pass's budget for its mapping fits.
    FitBudget* fits() { return &passFits; }
    // Whether a data read of `record`'s symbol may still be tried.
    bool allows(const BarCode& record) const { return spent + cost(record) <= limit; }
    // A data read of `record`'s symbol failed (or missed the margin).
    void spend(const BarCode& record) { spent += cost(record); }
    // A read the pass accepted on a grid of its own: its grid, data bits and
    // corrections (`read`'s readGrid, readBits, readCorrections), and its
    // data codeword count where it was read as reader initialisation, are
    // kept for the pipeline, whose reading carries them with the pass's
    // record.
    void keepRead(BarCode& read) {
        keptGrid = std::move(read.readGrid);
        keptBits = std::move(read.readBits);
        keptCorrections = read.readCorrections;
        keptReaderInit = read.readerInit;
        keptDataCodewords = read.dataCodewords;
        kept = true;
    }
    // Hands the kept read to `record` (where it holds no grid of its own).
    void giveRead(BarCode& record) {
        if (!kept || !record.readGrid.empty()) return;
        record.readGrid = std::move(keptGrid);
        record.readBits = std::move(keptBits);
        record.readCorrections = keptCorrections;
        if (keptReaderInit && !record.readerInit) {
            record.readerInit = true;
            record.dataCodewords = keptDataCodewords;
        }
        kept = false;
    }

private:
    static long long cost(const BarCode& record) {
        const long long k = record.K() > 0 ? record.K() : 0;
        return k * k;
    }
    // two failed reads of the largest symbol (1,656 check codewords)
    static constexpr long long limit = 2LL * 1656 * 1656;
    long long spent = 0;
    FitBudget passFits;
    FailedDataReads* failures = nullptr;
    bool readerInit = false;
    std::vector<std::vector<bool>> keptGrid;
    std::vector<bool> keptBits;
    int keptCorrections = 0;
    bool keptReaderInit = false;
    int keptDataCodewords = 0;
    bool kept = false;
};

}  // namespace Barcode
}  // namespace AztecCore
