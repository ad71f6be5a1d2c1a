// SPDX-License-Identifier: Apache-2.0
#include "core/pipeline/CameraPasses.h"

#include <algorithm>
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/curved_surfaces/CurvedGrid.h"
#include "core/passes/refit/RefitPass.h"
#include "core/passes/off_centre/OffCentrePass.h"
#include "core/passes/light_on_dark/LightPasses.h"
#include "core/passes/uneven_light/LocalThresholdPasses.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/passes/small_modules/SmallLightOnDark.h"
#include "core/passes/small_modules/SmallModulePass.h"
#include "core/passes/tilted_and_bent/FollowedMappingPass.h"
#include "core/passes/whole_frame/WholeFramePass.h"
#include "core/decoder/VerificationMargin.h"
#include "core/locate/VerifiedRead.h"

namespace AztecCore {
namespace Barcode {

// ---------------------------------------------------------------- frame state

const std::vector<BullseyeCandidate>& FrameState::bullseyeEvidence() {
    if (!evidence)
        evidence = std::make_unique<std::vector<BullseyeCandidate>>(
            BullseyeEvidence::find(*engine.frame(), LightPasses::maxCandidates()));
    return *evidence;
}

void FrameState::startPass(PassBudget kind) {
    budgetKind = kind;
    dataAttempts = 0;
    if (kind == PassBudget::DataReads) decodeBudget.emplace(&failedReads, switches.readerInitPass);
}

void FrameState::completeReading(Reading& reading) {
    if (budgetKind == PassBudget::DataReads) decodeBudget->giveRead(reading.record);
    reading.modules = modules.empty() ? reading.record.readGrid : modules;
    reading.readerInit = reading.record.readerInit;
}

// Full-range data reads of one frame alternate between the diagonal and the
// axis first grid nodes, diagonal first: a retry then measures the grid from
// the other four nodes.
void FrameState::nextGridStart(BarCode* r) {
    if (r->subtype != AztecCompact)
        r->gridStart = fullRangeReads++ % 2 == 0 ? GridStart::DiagonalNodes : GridStart::AxisNodes;
}

// The first pass's one grid; strict judges it as a pass of one attempt.
std::vector<unsigned char>* FrameState::readData(BarCode* r) {
    nextGridStart(r);
    std::unique_ptr<std::vector<unsigned char>> read;
    if (verification == VerificationPolicy::Strict) {
        DataReadReport report;
        read.reset(readModules(r, &report, std::max(0, strictCorrectionLimit(*r, 1))));
        if (read && !passesStrictRule(report, 1)) {
            modules.clear();
            r->clearRead();
            read.reset();
        }
    } else {
        read.reset(readModules(r));
    }
    if (!read) failedReads.addFailedRead(*r);
    return read.release();
}

// Reads of the passes beyond the first must pass the verification margin:
// they try many grids per frame, and each is another chance of a wrong one
// decoding.
std::vector<unsigned char>* FrameState::readDataVerified(BarCode* r) {
    nextGridStart(r);
    if (failedReads.sameAsFailedRead(*r)) return nullptr;
    DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> read(readModules(r, &report, correctionsWithinMargin(r->K())));
    if (read && !passesVerificationMargin(report)) {
        modules.clear();
        r->clearRead();
        read.reset();
    }
    if (!read) failedReads.addFailedRead(*r);
    return read.release();
}

// The engine's data stage, keeping the module grid of a successful read;
// `report`, when given, receives what the verification margin judges; a read
// that needs more than `maxCorrections` corrections fails.
std::vector<unsigned char>* FrameState::readModules(BarCode* r, DataReadReport* report, int maxCorrections) {
    std::unique_ptr<BarCodeReader::BitGrid> grid(engine.readBitGrid(r));
    std::vector<std::vector<bool>> columns;
    if (grid) {
        for (std::vector<bool>* column : *grid) {
            columns.push_back(column ? *column : std::vector<bool>());
            delete column;
        }
    }
    std::vector<std::vector<bool>*> pointers;
    for (auto& column : columns) pointers.push_back(&column);
    DataReadReport ignored;
    std::unique_ptr<std::vector<unsigned char>> bytes(
        grid ? AztecDecoder::readModules(r, &pointers, report ? *report : ignored, &failedReads, maxCorrections)
             : nullptr);
    BarCode flagged;
    if (!bytes && grid && switches.readerInitPass && asReaderInit(*r, flagged)) {
        // the same grid once more: strict judges it as a pass of one read,
        // standard within the margin; the caller judges what it is given
        const bool strict = verification == VerificationPolicy::Strict;
        DataReadReport initReport;
        bytes.reset(AztecDecoder::readModules(
            &flagged, &pointers, initReport, nullptr,
            strict ? std::max(0, strictCorrectionLimit(flagged, 1)) : correctionsWithinMargin(flagged.K())));
        const bool accepted = strict ? passesStrictRule(initReport, 1)
                                     : withinVerificationMargin(initReport.correctedCodewords, initReport.checkCodewords);
        if (bytes && !accepted) bytes.reset();
        if (bytes) {
            *r = flagged;
            if (report) *report = initReport;
        }
    }
    if (bytes) modules = std::move(columns);
    return bytes.release();
}

// ---------------------------------------------------------------- the passes

namespace {

using Bytes = std::unique_ptr<std::vector<unsigned char>>;

std::optional<Reading> readingOf(Bytes bytes, const BarCode& record, bool inverted = false) {
    if (!bytes) return std::nullopt;
    Reading r;
    r.bytes = std::move(*bytes);
    r.record = record;
    r.inverted = inverted;
    return r;
}

// The specified search: the centre, corners, mode ring and grid at the frame
// centre.
std::optional<Reading> readFirstPass(FrameState& f) {
    f.found = f.engine.readBullsEye(&f.record, &f.centres);
    if (!f.found) return std::nullopt;
    return readingOf(Bytes(f.readData(&f.record)), f.record);
}

// Start points and windows beyond the first pass's, going on past symbols
// whose data does not read. A frame none of the passes can read keeps the
// first pass's outcome, unless only this pass found a mode message.
std::optional<Reading> readSecondPass(FrameState& f) {
    BarCode* record = &f.record;
    const BarCode firstPass = *record;
    std::unique_ptr<BarCode> detected;
    Bytes bytes;
    f.engine.readBullsEyeSecondPass(record, [&] {
        bytes.reset(f.readDataVerified(record));
        if (!bytes && !detected) detected = std::make_unique<BarCode>(*record);
        if (!bytes) {
            // small corner errors through the perspective terms can throw
            // the outer grid nodes modules off; try without them
            f.engine.setParallelogramTransform(record);
            bytes.reset(f.readDataVerified(record));
        }
        // each failed data attempt costs two module readings of the
        // symbol; a pass whose data does not read after a few is given up
        return bytes != nullptr || !f.nextDataAttempt();
    }, &f.centres);
    if (bytes) return readingOf(std::move(bytes), *record);
    if (!f.found && detected) {
        *record = *detected;
        f.found = true;
    } else {
        *record = firstPass;
    }
    return std::nullopt;
}

std::optional<Reading> fromLight(LightReading light) {
    return readingOf(std::move(light.bytes), light.record, light.inverted);
}

// Light on dark and no quiet zone, on a crop of their own.
std::optional<Reading> readLightOnDark(FrameState& f) {
    return fromLight(LightPasses::read(*f.engine.frame(), f.bullseyeEvidence(), f.switches.readerInitPass));
}

// The mapping refitted to a symbol whose mode message read but not its data.
std::optional<Reading> readRefit(FrameState& f) {
    if (!f.engine.frame() || !f.found) return std::nullopt;
    return readingOf(readRefittedData(*f.engine.frame(), f.record, f.budget()), f.record);
}

// Symbols away from the frame centre.
std::optional<Reading> readOffCentre(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    BarCode elsewhere;
    Bytes bytes = readAnywhere(f.engine, elsewhere, &f.centres, f.switches.readerInitPass);
    return readingOf(std::move(bytes), elsewhere);
}

// Symbols printed as dots (thermal print), on a smoothed crop of their own;
// what it leaves is the late step's lead.
std::optional<Reading> readThermal(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    DottedReading dotted = DottedPasses::read(*f.engine.frame(), f.budget());
    std::optional<Reading> r = readingOf(std::move(dotted.bytes), dotted.record);
    f.dottedLeads = std::move(dotted);
    f.dottedRan = true;
    return r;
}

// Blurred symbols near the frame centre, the bullseye fitted on gray levels.
std::optional<Reading> readBlurred(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    BarCode blurred;
    Bytes bytes = readBlurredSymbol(f.engine, blurred, f.budget());
    return readingOf(std::move(bytes), blurred);
}

// A symbol on a curved surface: its mode message read, its data did not.
std::optional<Reading> readCurved(FrameState& f) {
    if (!f.found || !f.engine.frame()) return std::nullopt;
    return readingOf(readCurvedData(f.engine, f.record, f.budget()), f.record);
}

// Light that changes across the symbol, or little contrast.
std::optional<Reading> readUnevenLight(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    return fromLight(LocalThresholdPasses::read(*f.engine.frame(), f.bullseyeEvidence(), f.budget()));
}

// Dotted symbols again: their bullseye's own mapping, and bullseyes only the
// tolerant evidence shows.
std::optional<Reading> readThermalLate(FrameState& f) {
    if (!f.dottedRan) return std::nullopt;
    // A mode message the centre stage read where the dotted pass read it
    // too was tried on the frame's own grids: its symbol is no dotted one,
    // and the late step's fit to it costs as much as a pass.
    auto& rings = f.dottedLeads.rings;
    rings.erase(std::remove_if(rings.begin(), rings.end(),
                               [&](const DottedRing& r) { return f.failedReads.failedNear(r.record, r.module); }),
                rings.end());
    if (rings.empty() && f.dottedLeads.laterStarts.empty()) return std::nullopt;
    DottedReading dotted = DottedPasses::readLate(*f.engine.frame(), f.dottedLeads, f.budget());
    return readingOf(std::move(dotted.bytes), dotted.record);
}

// Modules of 2-3 px, whose bullseye the centre stage did not find.
std::optional<Reading> readSmallModules(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    BarCode small;
    Bytes bytes = readSmallModuleSymbol(f.engine, small, f.budget());
    return readingOf(std::move(bytes), small);
}

// The same, light on dark: a small bullseye on an inverted window at the
// frame centre.
std::optional<Reading> readSmallLightOnDark(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    BarCode small;
    Bytes bytes = readSmallLightOnDarkSymbol(*f.engine.frame(), small, f.budget());
    return readingOf(std::move(bytes), small, true);
}

// A mode message read, its data on no grid so far: the mapping followed out
// from its bullseye (tilted and bent pages, cans).
std::optional<Reading> readFollowed(FrameState& f) {
    if (!f.found || !f.engine.frame()) return std::nullopt;
    return readingOf(readFollowedData(*f.engine.frame(), f.record, f.budget()), f.record);
}

// Small modules anywhere in the frame, on enlarged windows.
std::optional<Reading> readWholeFrame(FrameState& f) {
    if (!f.engine.frame()) return std::nullopt;
    BarCode small;
    Bytes bytes = readSmallSymbolAnywhere(*f.engine.frame(), small, f.budget());
    return readingOf(std::move(bytes), small);
}

bool always(const PassSwitches&) { return true; }
bool later(const PassSwitches& s) { return s.secondPass; }
bool light(const PassSwitches& s) { return s.secondPass && s.lightPasses; }
bool dotted(const PassSwitches& s) { return s.secondPass && s.dottedPass; }
bool uneven(const PassSwitches& s) { return s.secondPass && s.lightPasses && s.localThresholds; }
bool small(const PassSwitches& s) { return s.secondPass && s.smallModulePass; }
bool smallLight(const PassSwitches& s) { return s.secondPass && s.smallModulePass && s.lightPasses; }

const CameraPass table[] = {
    {"first", always, PassBudget::None, readFirstPass},
    {"second", later, PassBudget::DataAttempts, readSecondPass},
    {"light-on-dark", light, PassBudget::None, readLightOnDark},
    {"refit", later, PassBudget::DataReads, readRefit},
    {"off-centre", later, PassBudget::None, readOffCentre},
    {"thermal", dotted, PassBudget::DataReads, readThermal},
    {"blur", later, PassBudget::DataReads, readBlurred},
    {"curved", later, PassBudget::DataReads, readCurved},
    {"uneven-light", uneven, PassBudget::DataReads, readUnevenLight},
    {"thermal-late", dotted, PassBudget::DataReads, readThermalLate},
    {"small-modules", small, PassBudget::DataReads, readSmallModules},
    {"small-light-on-dark", smallLight, PassBudget::DataReads, readSmallLightOnDark},
    {"followed", later, PassBudget::DataReads, readFollowed},
    {"whole-frame", small, PassBudget::DataReads, readWholeFrame},
};

}  // namespace

const CameraPass* cameraPasses(std::size_t& count) {
    count = sizeof(table) / sizeof(table[0]);
    return table;
}

}  // namespace Barcode
}  // namespace AztecCore
