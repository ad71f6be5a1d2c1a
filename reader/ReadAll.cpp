// SPDX-License-Identifier: Apache-2.0
#include "reader/ReadAll.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "core/locate/BarCodeFinder.h"
#include "core/locate/BarCodeReader.h"
#include "core/locate/CentreMemo.h"
#include "core/record/FailedDataReads.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/passes/off_centre/RingCandidates.h"
#include "core/locate/SearchAttempt.h"
#include "core/locate/VerifiedRead.h"
#include "core/decoder/VerificationMargin.h"
#include "core/locate/VerifiedRead.h"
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
        // reader initialisation as read() takes it
        bytes.reset(readModulesVerified(engine, &trial, nullptr, &failed, nullptr, true));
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
        d.readerInit = trial.readerInit;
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

// The attempts on one polarity of the image, until its failures run out.
class PolaritySearch {
public:
    PolaritySearch(GrayBuf& gray, const ReadAllBounds& bounds) : gray(gray), bounds(bounds) {}
    ~PolaritySearch() {
        if (engine) engine->releaseGray();
    }
    PolaritySearch(const PolaritySearch&) = delete;
    PolaritySearch& operator=(const PolaritySearch&) = delete;

    void tryStarts(const std::vector<PointI>& starts, SymbolSet& symbols) {
        using namespace AztecCore::Barcode;
        for (const PointI& start : starts) {
            // each symbol read pays for the rings its data modules may show
            if (failures >= bounds.failedAttempts + 2 * reads) return;
            if (symbols.covers(start.x, start.y)) continue;
            if (!engine) {
                engine = std::make_unique<BarCodeReader>();
                engine->borrowGray(&gray);
            }
            ReadResult r;
            try {
                r = readAt(*engine, start, plan, failed, centres);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // a stage refused this candidate's geometry: the next one may read
            }
            if (symbols.add(r) && r.status == ReadStatus::Read) ++reads;
            else ++failures;
        }
    }

private:
    GrayBuf& gray;
    const ReadAllBounds& bounds;
    const AztecCore::Barcode::AttemptPlan plan = AztecCore::Barcode::secondPassPlan(6);
    std::unique_ptr<BarCodeReader> engine;
    AztecCore::Barcode::FailedDataReads failed;
    AztecCore::Barcode::CentreMemo centres;
    int failures = 0, reads = 0;
};

std::unique_ptr<GrayBuf> invertedCopy(const GrayBuf& image) {
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<unsigned char>(255 - image.get(x, y));
    return std::make_unique<GrayBuf>(bytes, w, h);
}

// Ring candidates at one reduction, as start points of each polarity; a
// start within a few pixels of one taken already is left out.
void addStarts(const GrayBuf& gray, int limit, int reduction, std::vector<PointI>& dark, std::vector<PointI>& light) {
    for (const AztecCore::Barcode::RingCandidate& c :
         AztecCore::Barcode::findRingCandidates(gray, limit, reduction, true)) {
        std::vector<PointI>& starts = c.lightCentre ? light : dark;
        bool near = false;
        for (const PointI& q : starts)
            near = near || (std::abs(q.x - c.centre.x) <= nearStart && std::abs(q.y - c.centre.y) <= nearStart);
        if (!near) starts.push_back(c.centre);
    }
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
    b.ringCandidates = 240;
    b.failedAttempts = 24;
    b.photoPositions = true;
    return b;
}

std::vector<ReadResult> readAllGray(GrayBuf& image, const ReadAllBounds& bounds, const ReadOptions& options) {
    SymbolSet symbols;
    BarCode record;
    ReadResult centre = readGray(image, options, &record);
    // a later pass that kept no grid still read where the bullseye mapping says
    if (centre.status != ReadStatus::NothingFound && !centre.cornersKnown && centre.kind != SymbolKind::Rune)
        centre.cornersKnown = modeMessageCorners(record, centre.corners);
    symbols.add(centre);
    // the later candidates' margin is what both policies ask of a later pass
    const auto judged = [&](std::vector<ReadResult> results) {
        for (ReadResult& r : results) r.verification = options.verification;
        return results;
    };
    if (!image.isValid()) return judged(symbols.ordered(0, 0));
    try {
        std::vector<PointI> dark, light;  // every start point so far, of each polarity
        size_t darkTried = 0, lightTried = 0;
        PolaritySearch onImage(image, bounds);
        std::unique_ptr<GrayBuf> inverted;
        std::unique_ptr<PolaritySearch> onInverted;
        // the start points not tried yet
        const auto tryNew = [&] {
            onImage.tryStarts(std::vector<PointI>(dark.begin() + static_cast<long>(darkTried), dark.end()), symbols);
            darkTried = dark.size();
            if (light.size() == lightTried) return;
            if (!onInverted) {
                inverted = invertedCopy(image);
                onInverted = std::make_unique<PolaritySearch>(*inverted, bounds);
            }
            onInverted->tryStarts(std::vector<PointI>(light.begin() + static_cast<long>(lightTried), light.end()),
                                  symbols);
            lightTried = light.size();
        };
        if (bounds.photoPositions) {
            AztecCore::Barcode::BarCodeFinder finder;
            std::unique_ptr<std::vector<PointI>> found(finder.find(&image));
            if (found) dark = *found;
        }
        const int reduction = std::max(image.getWidth(), image.getHeight()) > 2000 ? 4 : 2;
        addStarts(image, bounds.ringCandidates, reduction, dark, light);
        tryNew();
        // Rings of modules under 3.5 px merge at that reduction; the finer
        // scan costs four times as much, so it runs only where symbols are
        // (an image of several holds them at like sizes) or on a photograph,
        // which a reduction by 4 leaves for the whole resolution.
        if (symbols.size() > 0 || bounds.photoPositions) {
            addStarts(image, bounds.ringCandidates, reduction / 2, dark, light);
            tryNew();
            if (bounds.photoPositions && reduction / 2 > 1) {
                addStarts(image, bounds.ringCandidates, 1, dark, light);
                tryNew();
            }
        }
    } catch (const std::exception&) {
        // as read() ends: what was found stands, and nothing more is looked for
    }
    return judged(symbols.ordered(image.getWidth() / 2.0, image.getHeight() / 2.0));
}

}  // namespace ZELBarcodeReader
