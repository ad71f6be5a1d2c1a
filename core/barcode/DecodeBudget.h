// SPDX-License-Identifier: Apache-2.0
// What one of the passes after the table of passes may still spend, within
// one frame, on data reads that fail. A failed Reed-Solomon decode costs
// about the square of the check codewords: a few of the largest symbols
// cost as much as thousands of small ones, and a symbol whose mode message
// reads over garbage data would otherwise be decoded many times by every
// later pass.
#pragma once

#include "core/barcode/BarCode.h"
#include "core/barcode/FailedDataReads.h"
#include "core/barcode/FitBudget.h"

namespace AztecCore {
namespace Barcode {

class DecodeBudget {
public:
    DecodeBudget() = default;
    // With the frame's record of failed corrections (borrowed; shared by
    // the passes of a frame): a pass's read of bits that failed before is
    // refused without correcting them again, and spends as if corrected.
    explicit DecodeBudget(FailedDataReads* frameFailures) : failures(frameFailures) {}
    FailedDataReads* failedReads() const { return failures; }
    // The pass's budget for its mapping fits.
    FitBudget* fits() { return &passFits; }
    // Whether a data read of `record`'s symbol may still be tried.
    bool allows(const BarCode& record) const { return spent + cost(record) <= limit; }
    // A data read of `record`'s symbol failed (or missed the margin).
    void spend(const BarCode& record) { spent += cost(record); }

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
};

}  // namespace Barcode
}  // namespace AztecCore
