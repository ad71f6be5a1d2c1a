// SPDX-License-Identifier: Apache-2.0
#include "reader/ReadAll.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "core/barcode/BarCodeFinder.h"
#include "core/barcode/BarCodeReader.h"
#include "core/barcode/CentreMemo.h"
#include "core/barcode/FailedDataReads.h"
#include "core/barcode/ModuleDecoding.h"
#include "core/barcode/RingCandidates.h"
#include "core/barcode/SearchAttempt.h"
#include "core/barcode/VerificationMargin.h"
#include "reader/FrameRead.h"
#include "reader/ResultAssembly.h"
#include "reader/SymbolSet.h"

namespace ZELBarcodeReader {
namespace {

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointI;

// as the later passes of one frame: a ring whose data fails this often is given up
constexpr int maxDataAttemptsPerCandidate = 4;
// start points closer than this (pixels) are one
constexpr int nearStart = 4;

// What one candidate gave: a read, a symbol seen, or nothing.
ReadResult readAt(BarCodeReader& engine, PointI start, const AztecCore::Barcode::AttemptPlan& plan,
                  AztecCore::Barcode::FailedDataReads& failed, AztecCore::Barcode::CentreMemo& centres) {
    using namespace AztecCore::Barcode;
    BarCode trial;
    std::unique_ptr<std::vector<unsigned char>> bytes;
    std::unique_ptr<BarCode> seen;
    int dataAttempts = 0, fullRangeReads = 0;
    const auto readVerified = [&] {
        // full-range retries measure the grid from the other four nodes
        if (trial.subtype != AztecCompact)
            trial.gridStart = fullRangeReads++ % 2 == 0 ? GridStart::DiagonalNodes : GridStart::AxisNodes;
        if (failed.sameAsFailedRead(trial)) return;
        bytes.reset(readModulesVerified(engine, &trial, nullptr, &failed));
        if (!bytes) failed.addFailedRead(trial);
    };
    attemptAt(
        engine, &trial, start, plan,
        [&] {
            readVerified();
            if (!bytes && !seen) seen = std::make_unique<BarCode>(trial);
            if (!bytes) {
                // corner errors through the perspective terms throw the outer nodes off
                engine.setParallelogramTransform(&trial);
                readVerified();
            }
            return bytes != nullptr || ++dataAttempts >= maxDataAttemptsPerCandidate;
        },
        &centres);
    ModuleDecoding d;
    if (bytes) {
        std::vector<std::vector<bool>> columns = trial.readGrid;
        std::vector<std::vector<bool>*> grid;
        for (auto& column : columns) grid.push_back(&column);
        decodeModuleGrid(trial, grid, d);
        // the grid that read these bytes reads them again, or the read is not trusted
        if (d.ok() && d.bytes == *bytes) {
            ReadResult r = resultOf(d);
            r.cornersKnown = symbolCorners(trial, r.corners) || modeMessageCorners(trial, r.corners);
            return r;
        }
    }
    if (!seen) return {};
    d = ModuleDecoding();
    d.failure = ModuleFailure::Correction;
    describeSymbol(*seen, d);
    ReadResult r = resultOf(d);
    r.cornersKnown = modeMessageCorners(*seen, r.corners);
    return r;
}

// The candidates of one polarity of the image, tried until the failures run out.
void readCandidates(GrayBuf& gray, const ReadAllBounds& bounds, const std::vector<PointI>& extraStarts,
                    SymbolSet& symbols) {
    using namespace AztecCore::Barcode;
    std::vector<PointI> starts;
    const auto addStart = [&](PointI p) {
        // one symbol's rings seen at two reductions are one start
        for (const PointI& q : starts)
            if (std::abs(q.x - p.x) <= nearStart && std::abs(q.y - p.y) <= nearStart) return;
        starts.push_back(p);
    };
    const int reduction = std::max(gray.getWidth(), gray.getHeight()) > 2000 ? 4 : 2;
    for (const RingCandidate& c : findRingCandidates(gray, bounds.ringCandidates, reduction)) addStart(c.centre);
    // rings of modules under 3.5 px merge at that reduction
    for (const RingCandidate& c : findRingCandidates(gray, bounds.ringCandidates, reduction / 2)) addStart(c.centre);
    for (const PointI& p : extraStarts) addStart(p);
    if (starts.empty()) return;
    BarCodeReader engine;
    engine.borrowGray(&gray);
    struct Release {
        BarCodeReader& e;
        ~Release() { e.releaseGray(); }
    } release{engine};
    const AttemptPlan plan = secondPassPlan(6);
    FailedDataReads failed;
    CentreMemo centres;
    int failures = 0, reads = 0;
    for (const PointI& start : starts) {
        // each symbol read pays for the rings its data modules may show
        if (failures >= bounds.failedAttempts + 2 * reads) break;
        if (symbols.covers(start.x, start.y)) continue;
        ReadResult r;
        try {
            r = readAt(engine, start, plan, failed, centres);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // a stage refused this candidate's geometry: the next one may read
        }
        if (symbols.add(r) && r.status == ReadStatus::Read) ++reads;
        else ++failures;
    }
}

std::unique_ptr<GrayBuf> invertedCopy(const GrayBuf& image) {
    auto copy = std::make_unique<GrayBuf>(&image);
    for (int y = 0; y < copy->getHeight(); ++y)
        for (int x = 0; x < copy->getWidth(); ++x) copy->set(x, y, 255 - copy->get(x, y));
    return copy;
}

}  // namespace

ReadAllBounds frameBounds() {
    ReadAllBounds b;
    b.ringCandidates = 48;
    b.failedAttempts = 4;
    return b;
}

ReadAllBounds photoBounds() {
    ReadAllBounds b;
    b.ringCandidates = 96;
    b.failedAttempts = 8;
    b.photoPositions = true;
    return b;
}

std::vector<ReadResult> readAllGray(GrayBuf& image, const ReadAllBounds& bounds) {
    SymbolSet symbols;
    BarCode record;
    ReadResult centre = readGray(image, &record);
    // a later pass that kept no grid still read where the bullseye mapping says
    if (centre.status != ReadStatus::NothingFound && !centre.cornersKnown && centre.kind != SymbolKind::Rune)
        centre.cornersKnown = modeMessageCorners(record, centre.corners);
    symbols.add(centre);
    if (!image.isValid()) return symbols.ordered(0, 0);
    std::vector<PointI> positions;
    if (bounds.photoPositions) {
        AztecCore::Barcode::BarCodeFinder finder;
        std::unique_ptr<std::vector<PointI>> found(finder.find(&image));
        if (found) positions = *found;
    }
    readCandidates(image, bounds, positions, symbols);
    std::unique_ptr<GrayBuf> inverted = invertedCopy(image);
    readCandidates(*inverted, bounds, {}, symbols);
    return symbols.ordered(image.getWidth() / 2.0, image.getHeight() / 2.0);
}

}  // namespace ZELBarcodeReader
