// SPDX-License-Identifier: Apache-2.0
#include "core/locate/VerifiedRead.h"

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/ModuleDecoding.h"

namespace AztecCore {
namespace Barcode {

// Lets the message bytes of a symbol through only when the report of the read passes the
// verification margin. One function reads through the engine and changes the caller's record, the
// other reads a sampled grid and works on copies. Both ask the budget before any read, try the
// record as it stands, and only when that gives no bytes try the flagged count of asReaderInit. A
// refusal is charged to the budget, if there is one.
std::vector<unsigned char>* readModulesVerified(BarCodeReader& engine, BarCode* record, DataReadReport* report,
                                                FailedDataReads* failed, DecodeBudget* budget, bool readerInit) {
    DataReadReport local;
    if (budget && !budget->allows(*record)) {
        if (report) *report = local;
        return nullptr;
    }
    // A list passed by the caller wins over the one kept by the budget.
    if (!failed && budget) failed = budget->failedReads();
    std::unique_ptr<std::vector<unsigned char>> bytes(
        engine.readModules(record, local, failed, correctionsWithinMargin(record->K())));
    BarCode flagged;
    if (!bytes && (readerInit || (budget && budget->readsReaderInit())) && asReaderInit(*record, flagged) &&
        (!budget || budget->allows(flagged))) {
        // a count no symbol of this shape holds: its reader-initialisation flag
        bytes.reset(engine.readModules(&flagged, local, failed, correctionsWithinMargin(flagged.K())));
        // The record takes the flagged count only after the margin is passed, so a refused second
        // read does not leave it behind.
        if (bytes && passesVerificationMargin(local)) *record = flagged;
        else bytes.reset();
        // When both reads fail the budget is charged twice, here for the flagged count and below
        // for the record.
        if (!bytes && budget) budget->spend(flagged);
    }
    // Copied out before the verdict, so the caller also sees the figures of a refused read.
    if (report) *report = local;
    if (!bytes || !passesVerificationMargin(local)) {
        record->clearRead();  // a refused grid is handed on with nothing
        if (budget) budget->spend(*record);
        return nullptr;
    }
    return bytes.release();
}

std::unique_ptr<std::vector<unsigned char>> readGridVerified(const BarCode& record,
                                                             const std::vector<std::vector<bool>>& grid,
                                                             DecodeBudget* budget) {
    // A grid of the wrong width is turned away before the budget is asked, so it costs nothing.
    if (static_cast<int>(grid.size()) != record.SS()) return nullptr;
    if (budget && !budget->allows(record)) return nullptr;
    // The decoder takes pointers to non-const columns, so it gets a copy; view points into it, and
    // columns must not grow or shrink afterwards.
    std::vector<std::vector<bool>> columns = grid;
    std::vector<std::vector<bool>*> view;
    for (auto& column : columns) view.push_back(&column);
    BarCode symbol = record;
    DataReadReport report;
    FailedDataReads* failed = budget ? budget->failedReads() : nullptr;
    std::unique_ptr<std::vector<unsigned char>> bytes(
        AztecDecoder::readModules(&symbol, &view, report, failed, correctionsWithinMargin(record.K())));
    BarCode flagged;
    if (!bytes && budget && budget->readsReaderInit() && asReaderInit(record, flagged) && budget->allows(flagged)) {
        // a count no symbol of this shape holds: its reader-initialisation flag
        bytes.reset(AztecDecoder::readModules(&flagged, &view, report, failed, correctionsWithinMargin(flagged.K())));
        if (bytes) symbol = flagged;
        if (!bytes || !passesVerificationMargin(report)) budget->spend(flagged);
    }
    if (!bytes || !passesVerificationMargin(report)) {
        if (budget) budget->spend(record);
        return nullptr;
    }
    // The caller's record is const, so the symbol as read, flagged or not, is handed on through
    // the budget.
    if (budget) budget->keepRead(symbol);
    return bytes;
}

}  // namespace Barcode
}  // namespace AztecCore
