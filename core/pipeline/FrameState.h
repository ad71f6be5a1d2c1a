// SPDX-License-Identifier: Apache-2.0
// The state one camera frame's passes share, and what a pass reads. Each
// pass of the camera pipeline (CameraPasses.h) takes the frame state and
// returns a reading or nothing; what one pass leaves for later ones (the
// mode message it read, the centres it found, the reads that failed, the
// dotted pass's leads) travels here and nowhere else.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/passes/light_on_dark/BullseyeEvidence.h"
#include "core/locate/CentreMemo.h"
#include "core/record/DecodeBudget.h"
#include "core/passes/thermal_print/DottedPasses.h"
#include "core/record/FailedDataReads.h"
#include "core/decoder/VerificationPolicy.h"

namespace AztecCore {
namespace Barcode {

struct DataReadReport;

// Which passes may run; a pass's row in the table says which switches it needs.
struct PassSwitches {
    bool secondPass = true;       // every pass beyond the first
    bool lightPasses = true;      // light on dark, no quiet zone, uneven light
    bool dottedPass = true;       // thermal print
    bool localThresholds = true;  // uneven light
    bool smallModulePass = true;  // 2-3 px modules
    bool readerInitPass = false;  // a failed data read once more as reader initialisation
};

// What a pass read: the message and the symbol it was read from. The one
// value that leaves the camera pipeline: everything a result tells is here.
struct Reading {
    std::vector<unsigned char> bytes;
    // The symbol read: its mode message, its geometry in frame pixels as the
    // pass that read it leaves it, and its data read (readBits, the
    // corrected data bits the content is read from, and readCorrections).
    BarCode record;
    // The module matrix [x][y] the data was read from.
    std::vector<std::vector<bool>> modules;
    bool readerInit = false;  // read as a reader-initialisation symbol
    bool inverted = false;    // read as light on dark
    const char* pass = "";    // the name of the pass that read it
};

// What a pass may spend; the pass table gives each row one of these.
enum class PassBudget {
    None,          // the pass bounds itself
    DataAttempts,  // a few failed data attempts, then the pass is given up
    DataReads,     // a DecodeBudget of its own for failed data reads and fits
};

class FrameState {
public:
    // `engine` holds the frame; `record` is the first pass's candidate. Both
    // borrowed for the frame's passes.
    FrameState(BarCodeReader& engine, BarCode& record, const PassSwitches& switches)
        : engine(engine), record(record), switches(switches) {}
    FrameState(const FrameState&) = delete;
    FrameState& operator=(const FrameState&) = delete;

    BarCodeReader& engine;
    // The frame's symbol so far: the first pass's candidate, or the mode
    // message a later pass read without its data. Passes that start from a
    // mode message read it here (when `found`).
    BarCode& record;
    bool found = false;  // `record` holds a mode message that read
    const PassSwitches& switches;
    // Which decodes the first pass and the reader-initialisation re-read
    // accept; the passes beyond the first keep their margin under both.
    VerificationPolicy verification = VerificationPolicy::Standard;
    CentreMemo centres;           // the centres the centre stage found
    FailedDataReads failedReads;  // every failed data read of the frame
    // The dotted pass's leads for its late step (set when it ran).
    DottedReading dottedLeads;
    bool dottedRan = false;

    // The bullseye evidence of the frame, found on first use.
    const std::vector<BullseyeCandidate>& bullseyeEvidence();

    // The running pass's budget: set up by the loop from the pass's row.
    void startPass(PassBudget kind);
    // The pass's DecodeBudget, or null when its row gives none.
    DecodeBudget* budget() { return budgetKind == PassBudget::DataReads ? &decodeBudget.value() : nullptr; }
    // Whether a pass budgeted by data attempts may try one more (and counts it).
    bool nextDataAttempt() { return ++dataAttempts < maxDataAttempts; }
    // Completes what the running pass read: the grid and data bits it read on
    // a grid of its own go with its record.
    void completeReading(Reading& reading);

    // The engine's data stage on `r` (full-range reads alternate their grid
    // start): the first pass's read, and the margin-checked one of the
    // passes that read the frame's own grids.
    std::vector<unsigned char>* readData(BarCode* r);
    std::vector<unsigned char>* readDataVerified(BarCode* r);
    // The module grid [x][y] the latest successful engine read used, and
    // whether it was read as a reader-initialisation symbol.
    std::vector<std::vector<bool>> modules;
    bool readerInit = false;

private:
    static constexpr int maxDataAttempts = 4;
    void nextGridStart(BarCode* r);
    std::vector<unsigned char>* readModules(BarCode* r, DataReadReport* report = nullptr,
                                            int maxCorrections = INT_MAX);
    int fullRangeReads = 0;
    std::unique_ptr<std::vector<BullseyeCandidate>> evidence;
    PassBudget budgetKind = PassBudget::None;
    std::optional<DecodeBudget> decodeBudget;
    int dataAttempts = 0;
};

// One pass: the frame state in, a reading or nothing out.
using Pass = std::optional<Reading> (*)(FrameState& frame);

}  // namespace Barcode
}  // namespace AztecCore
