// SPDX-License-Identifier: Apache-2.0
#include "core/barcode/ImageProcessor.h"

#include <algorithm>
#include <functional>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/BarCodeFinder.h"
#include "core/barcode/BlurredSymbol.h"
#include "core/barcode/SmallModulePass.h"
#include "core/barcode/BullseyeEvidence.h"
#include "core/barcode/CandidateList.h"
#include "core/barcode/CentreMemo.h"
#include "core/barcode/CurvedGrid.h"
#include "core/barcode/DecodeBudget.h"
#include "core/barcode/DottedPasses.h"
#include "core/barcode/GeometryPasses.h"
#include "core/barcode/LightPasses.h"
#include "core/barcode/LocalThresholdPasses.h"
#include "core/barcode/ModuleDecoding.h"
#include "core/barcode/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxDataAttemptsPerPass = 4;

// A search pass beyond the first: accept() reads the data of each mode
// message it finds, and the pass ends where accept() says so.
using LaterPass = bool (*)(BarCodeReader& engine, BarCode* record, const std::function<bool()>& accept,
                           CentreMemo* centres);

// In order; each runs only where those before it read no data. A new pass
// is one more entry here (see SearchAttempt.h for composing one).
const LaterPass laterPasses[] = {
    [](BarCodeReader& e, BarCode* r, const std::function<bool()>& accept, CentreMemo* centres) {
        return e.readBullsEyeSecondPass(r, accept, centres);
    },
};

}  // namespace

ImageProcessor::ImageProcessor()
    : finder(std::make_unique<BarCodeFinder>()),
      engine(std::make_unique<BarCodeReader>()),
      workGray(std::make_unique<Image::GrayBuf>()),
      colourGray(std::make_unique<Image::GrayBuf>()) {}

ImageProcessor::~ImageProcessor() = default;

int ImageProcessor::readAztecCamera(Image::GrayBuf* image, std::string& status) {
    int result = 0;
    message.clear();
    symbolModules.clear();
    symbolReaderInit = false;
    // A new engine for each frame, so that nothing of an earlier frame
    // remains; it takes over the last one's large buffers. It reads the
    // caller's frame in place and lets go of it however the call ends.
    auto fresh = std::make_unique<BarCodeReader>();
    fresh->adoptBuffers(*engine);
    engine = std::move(fresh);
    engine->borrowGray(image);
    struct Release {
        BarCodeReader& e;
        ~Release() { e.releaseGray(); }
    } release{*engine};
    CandidateList candidates(engine->findBarcodeSimple());
    BarCode* record = candidates.first();
    // the passes on this frame share the centres they find
    CentreMemo centres;
    bool found = engine->readBullsEye(record, &centres);
    // Full-range data reads of one frame alternate between the diagonal and
    // the axis first grid nodes, diagonal first: a retry then measures the
    // grid from the other four nodes.
    int fullRangeReads = 0;
    FailedDataReads failedReads;
    const auto nextGridStart = [&](BarCode* r) {
        if (r->subtype != AztecCompact)
            r->gridStart = fullRangeReads++ % 2 == 0 ? GridStart::DiagonalNodes : GridStart::AxisNodes;
    };
    // Reads of the extra passes must pass the verification margin: they try
    // many grids per frame, and each is another chance of a wrong one decoding.
    const auto readDataVerified = [&](BarCode* r) {
        nextGridStart(r);
        if (failedReads.sameAsFailedRead(*r)) return static_cast<std::vector<unsigned char>*>(nullptr);
        DataReadReport report;
        std::unique_ptr<std::vector<unsigned char>> read(
            _readModules(r, &failedReads, &report, correctionsWithinMargin(r->K())));
        if (read && !passesVerificationMargin(report)) {
            symbolModules.clear();
            r->readGrid.clear();
            read.reset();
        }
        if (!read) failedReads.addFailedRead(*r);
        return read.release();
    };
    // the first pass's one grid; strict judges it as one attempt
    const auto readData = [&](BarCode* r) {
        nextGridStart(r);
        std::vector<unsigned char>* read = verification == VerificationPolicy::Strict
                                               ? _readModulesStrict(r, &failedReads, 1)
                                               : _readModules(r, &failedReads);
        if (!read) failedReads.addFailedRead(*r);
        return read;
    };
    std::unique_ptr<std::vector<unsigned char>> bytes;
    if (found) bytes.reset(readData(record));
    if (!bytes && secondPass && record) {
        // The extra passes run only where the passes before read nothing, and
        // go on past symbols whose data does not read. A frame none of them
        // can read keeps the first pass's outcome and status text, unless
        // only an extra pass found a mode message.
        const BarCode firstPass = *record;
        std::unique_ptr<BarCode> detected;
        for (const LaterPass pass : laterPasses) {
            *record = firstPass;
            // each failed data attempt costs two module readings of the
            // symbol; a pass whose data does not read after a few is given up
            int dataAttempts = 0;
            pass(*engine, record, [&] {
                bytes.reset(readDataVerified(record));
                if (!bytes && !detected) detected = std::make_unique<BarCode>(*record);
                if (!bytes) {
                    // small corner errors through the perspective terms can
                    // throw the outer grid nodes modules off; try without them
                    engine->setParallelogramTransform(record);
                    bytes.reset(readDataVerified(record));
                }
                return bytes != nullptr || ++dataAttempts >= maxDataAttemptsPerPass;
            }, &centres);
            if (bytes) break;
        }
        if (bytes) {
            found = true;
        } else if (!found && detected) {
            *record = *detected;
            found = true;
        } else {
            *record = firstPass;
        }
    }
    bool inverted = false;
    // found once for the passes that start from it
    std::unique_ptr<std::vector<BullseyeCandidate>> evidence;
    const auto bullseyeEvidence = [&]() -> const std::vector<BullseyeCandidate>& {
        if (!evidence)
            evidence = std::make_unique<std::vector<BullseyeCandidate>>(
                BullseyeEvidence::find(*engine->gray, LightPasses::maxCandidates()));
        return *evidence;
    };
    if (!bytes && secondPass && lightPasses && record) {
        // on a crop of their own, so outside the table; only data read here
        // changes the outcome of the frame
        LightReading light = LightPasses::read(*engine->gray, bullseyeEvidence());
        if (light.bytes) {
            *record = light.record;
            bytes = std::move(light.bytes);
            inverted = light.inverted;
            found = true;
        }
    }
    // each pass below has a budget of its own for data reads that fail and
    // for its mapping fits; all of them refuse bits whose correction failed
    // in the frame before
    DecodeBudget refitReads(&failedReads), dottedReads(&failedReads), blurredReads(&failedReads),
        curvedReads(&failedReads), localReads(&failedReads), smallReads(&failedReads);
    if (!bytes && secondPass && engine->gray) {
        // geometry passes: the mapping refitted to a symbol whose mode message
        // read but not its data, then symbols away from the frame centre
        if (found) bytes = readRefittedData(*engine->gray, *record, &refitReads);
        BarCode elsewhere;
        if (!bytes && (bytes = readAnywhere(*engine, elsewhere, &centres))) {
            *record = elsewhere;
            found = true;
        }
    }
    DottedReading dottedLeads;  // what the dotted pass leaves for its late step
    bool dottedRan = false;
    if (!bytes && secondPass && dottedPass && record && engine->gray) {
        // symbols printed as dots, on a smoothed crop of their own
        DottedReading dotted = DottedPasses::read(*engine->gray, &dottedReads);
        if (dotted.bytes) {
            *record = dotted.record;
            bytes = std::move(dotted.bytes);
            found = true;
        }
        dottedLeads = std::move(dotted);
        dottedRan = true;
    }
    BarCode blurred;
    if (!bytes && secondPass && record && engine->gray && (bytes = readBlurredSymbol(*engine, blurred, &blurredReads))) {
        // blurred symbols near the frame centre, the bullseye fitted on gray levels
        *record = blurred;
        found = true;
    }
    // a symbol on a curved surface: its mode message read, its data did not
    if (!bytes && secondPass && found && record && engine->gray) bytes = readCurvedData(*engine, *record, &curvedReads);
    if (!bytes && secondPass && lightPasses && localThresholds && engine->gray) {
        // light that changes across the symbol, or little contrast
        LightReading local = LocalThresholdPasses::read(*engine->gray, bullseyeEvidence(), &localReads);
        if (local.bytes) {
            *record = local.record;
            bytes = std::move(local.bytes);
            inverted = local.inverted;
            found = true;
        }
    }
    if (!bytes && dottedRan) {
        // A mode message the centre stage read where the dotted pass read it
        // too was tried on the frame's own grids: its symbol is no dotted one,
        // and the late step's fit to it costs as much as a pass.
        auto& rings = dottedLeads.rings;
        rings.erase(std::remove_if(rings.begin(), rings.end(),
                                   [&](const DottedRing& r) { return failedReads.failedNear(r.record, r.module); }),
                    rings.end());
    }
    if (!bytes && dottedRan && (!dottedLeads.rings.empty() || !dottedLeads.laterStarts.empty())) {
        // dotted symbols: their bullseye's own mapping, and bullseyes only the
        // tolerant evidence shows
        DecodeBudget lateReads(&failedReads);
        DottedReading dotted = DottedPasses::readLate(*engine->gray, dottedLeads, &lateReads);
        if (dotted.bytes) {
            *record = dotted.record;
            bytes = std::move(dotted.bytes);
            found = true;
        }
    }
    BarCode small;
    if (!bytes && secondPass && smallModulePass && record && engine->gray &&
        (bytes = readSmallModuleSymbol(*engine, small, &smallReads))) {
        // modules of 2-3 px, whose bullseye the centre stage did not find
        *record = small;
        found = true;
    }
    if (record) symbolRecord = *record;
    if (found) {
        result = 1;
        status = "Detected barcode area " + _aztecInfo(record);
        if (bytes) {
            result = 2;
            status = std::string(inverted ? "Read inverted data " : "Read data ") + _aztecInfo(record) +
                     "\n #err=" + std::to_string(AztecDecoder::bugCounter);
            message = *bytes;
            // passes that read a crop or a grid of their own hand it on with the record
            if (symbolModules.empty()) symbolModules = record->readGrid;
        }
    } else {
        status = "Aztec code detected. The image quality does not allow for reading the data. " +
                 _aztecInfo(record);
    }
    return result;
}

RuneReading ImageProcessor::readAztecRune(Image::GrayBuf* image) {
    engine->setGray(image);
    return readRune(*engine);
}

std::vector<unsigned char>* ImageProcessor::_readModules(BarCode* record, FailedDataReads* failed,
                                                        DataReadReport* report, int maxCorrections) {
    std::unique_ptr<BarCodeReader::BitGrid> grid(engine->readBitGrid(record));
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
        grid ? AztecDecoder::readModules(record, &pointers, report ? *report : ignored, failed, maxCorrections)
             : nullptr);
    BarCode flagged;
    if (!bytes && grid && readerInitPass && asReaderInit(*record, flagged)) {
        if (verification == VerificationPolicy::Strict) {
            DataReadReport initReport;
            bytes.reset(AztecDecoder::readModules(&flagged, &pointers, initReport, nullptr,
                                                  std::max(0, strictCorrectionLimit(flagged, 1))));
            if (bytes && !passesStrictRule(initReport, 1)) bytes.reset();
            if (bytes && report) *report = initReport;
        } else {
            ModuleDecoding init;
            decodeModuleGrid(flagged, pointers, init);
            if (withinMargin(init)) bytes = std::make_unique<std::vector<unsigned char>>(init.bytes);
        }
        if (bytes) {
            *record = flagged;
            symbolReaderInit = true;
        }
    }
    if (bytes) symbolModules = std::move(columns);
    return bytes.release();
}

std::vector<unsigned char>* ImageProcessor::_readModulesStrict(BarCode* record, FailedDataReads* failed,
                                                              long long attempts) {
    DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> bytes(
        _readModules(record, failed, &report, std::max(0, strictCorrectionLimit(*record, attempts))));
    if (bytes && !passesStrictRule(report, attempts)) {
        symbolModules.clear();
        record->readGrid.clear();
        bytes.reset();
    }
    return bytes.release();
}

std::string ImageProcessor::_aztecInfo(BarCode* r) {
    const int divisor = r->C_w() > 0 ? r->C_w() : 1;
    return "(" + _subtype2string(r->subtype) + " " + _rot2string(r->rotation) +
           _mirror2string(r->mirrored) + " L: " + std::to_string(r->getL()) +
           " D: " + std::to_string(r->dataCodewords * r->B()) +
           " ECC: " + std::to_string(r->K() * 100 / divisor) + "%)";
}

std::string ImageProcessor::_subtype2string(const AztecSubtype& s) {
    switch (s) {
        case AztecCompact: return "C";
        case AztecFullrange: return "F";
        default: return "?";
    }
}

std::string ImageProcessor::_rot2string(const Rotation& r) {
    switch (static_cast<int>(r)) {
        case 0: return "0'";
        case 1: return "90'";
        case 2: return "180'";
        case 3: return "270'";
        default: return "?'";
    }
}

std::string ImageProcessor::_mirror2string(bool mirrored) { return mirrored ? "M" : ""; }

}  // namespace Barcode
}  // namespace AztecCore
