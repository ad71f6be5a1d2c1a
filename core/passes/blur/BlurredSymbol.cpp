// SPDX-License-Identifier: Apache-2.0
#include "core/passes/blur/BlurredSymbol.h"

#include <algorithm>
#include <cmath>

#include "core/decoder/AztecDecoder.h"
#include "core/passes/blur/BullseyeFit.h"
#include "core/locate/ModeRing.h"
#include "core/common/BitCyclicArray.h"
#include "core/locate/VerifiedRead.h"
#include "core/passes/refit/GridRefit.h"
#include "core/passes/blur/ModuleDeblur.h"
#include "core/passes/refit/ModuleEdgeFit.h"
#include "core/passes/refit/ReferenceGridFit.h"
#include "core/record/RefitMemo.h"

namespace AztecCore {
namespace Barcode {

void placeUnderFit(BarCodeReader& engine, const BullseyeMapping& fit, AztecSubtype kind, BarCode& symbol) {
    symbol.subtype = kind;
    const double r = kind == AztecCompact ? 3 : 5;
    symbol.keyPoints[9] = fit.at(-r, -r);
    symbol.keyPoints[10] = fit.at(r, -r);
    symbol.keyPoints[11] = fit.at(r, r);
    symbol.keyPoints[12] = fit.at(-r, r);
    symbol.keyPoints[0] = fit.centre;
    symbol.sampleOffset = 0;
    engine.calcBullsEyeBB(&symbol);
}

namespace {

using Math::PointF;

// Rings blurred to a sixth of their contrast still correlate above this;
// texture and noise around the frame centre rarely do.
constexpr double minCorrelation = 0.75;
// the bullseye (9 modules) within a sixth of the frame's shorter side
constexpr double bullseyeShare = 6.0 * 9.0;
// the refit's cost grows with the module count
constexpr int maxRefitSide = 67;

PointF frameCentre(const Image::GrayBuf& gray) { return PointF(gray.getWidth() / 2.0, gray.getHeight() / 2.0); }

bool validPoint(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0; }

// The grid under `corners`, decided against the neighbourhood and then
// against the blur model.
std::unique_ptr<std::vector<unsigned char>> readUnder(const Image::GrayBuf& gray, const BarCode& record,
                                                      const SymbolCorners& corners, DecodeBudget* budget) {
    const ModuleSamples samples = sampleModules(gray, record.SS(), corners);
    const std::vector<std::vector<bool>> plain = decideModules(samples);
    if (auto bytes = readGridVerified(record, plain, budget)) return bytes;
    return readGridVerified(record, deblurModules(samples, plain), budget);
}

// The bullseye mapping extrapolated to the symbol's corners is off by
// modules on large symbols: full-range ones follow their reference grid,
// small ones take the refit of the whole symbol.
std::unique_ptr<std::vector<unsigned char>> readModulesOf(const Image::GrayBuf& gray, const BarCode& record,
                                                          const BullseyeMapping& fit, DecodeBudget* budget) {
    // every read below would be refused: the fits are not worth making
    if (budget && !budget->allows(record)) return nullptr;
    const int SS = record.SS();
    const double R = SS / 2;
    SymbolCorners corners;
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) corners.p[k] = fit.at(sx[k] * R, sy[k] * R);
    SymbolCorners fitted;
    if (record.subtype == AztecFullrange && fitToReferenceGrid(gray, SS, corners, fitted))
        if (auto bytes = readUnder(gray, record, fitted, budget)) return bytes;
    if (SS > maxRefitSide) return nullptr;
    const bool compact = record.subtype == AztecCompact;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    RefitMemo* refits = budget && budget->failedReads() ? &budget->failedReads()->refits() : nullptr;
    const long long fitsBefore = fits ? fits->used() : 0;
    if ((!refits || !refits->skips(record, corners, fits)) && refitCorners(gray, SS, compact, corners, fitted, fits)) {
        if (auto bytes = readUnder(gray, record, fitted, budget)) return bytes;
        if (refits) refits->addFailed(record, corners, true, fits ? fits->used() - fitsBefore : 0);
    }
    // the corner search can stop modules off at the corners; the edges,
    // followed out from the bullseye, do not
    if ((fits && !fits->allows()) || !fitToModuleEdges(gray, SS, compact, corners, fitted)) return nullptr;
    return readUnder(gray, record, fitted, budget);
}

// The mode message with its modules decided against the blur model, over
// the core and one module ring around it: isolated ring modules lose too
// much contrast under blur for the thresholds of the ring stage.
bool readRingDeblurred(const Image::GrayBuf& gray, BarCode& symbol, const BullseyeMapping& fit) {
    const bool compact = symbol.subtype == AztecCompact;
    const int h = compact ? 5 : 7, reach = h + 2, n = 2 * reach + 1;
    SymbolCorners window;
    window.p[0] = fit.at(-reach, -reach);
    window.p[1] = fit.at(reach, -reach);
    window.p[2] = fit.at(reach, reach);
    window.p[3] = fit.at(-reach, reach);
    const ModuleSamples samples = sampleModules(gray, n, window);
    if (static_cast<int>(samples.size()) != n) return false;
    const std::vector<std::vector<bool>> dark = deblurModules(samples, decideModules(samples));
    const int length = 4 * ModeRing::side(compact);
    Common::BitCyclicArray ring(length);
    for (int k = 0; k < length; ++k) {
        const Math::PointF m = ModeRing::position(k, compact, 1.0);
        const int x = static_cast<int>(std::lround(m.x)) + reach, y = static_cast<int>(std::lround(m.y)) + reach;
        if (x < 0 || y < 0 || x >= n || y >= n) return false;
        ring.set(k, dark[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    }
    return AztecDecoder::processBullsEyeData(&symbol, &ring, false);
}

// The bullseye fitted at the frame centre, from a record the centre stage
// filled there; false where the rings do not correlate well.
bool fitAtCentre(BarCodeReader& engine, double maxModulePx, BarCode& trial, BullseyeMapping& fit) {
    if (!engine.gray || !engine.gray->isValid()) return false;
    const Image::GrayBuf& gray = *engine.gray;
    const PointF c = frameCentre(gray);
    Math::PointI start;
    start.set(c);
    const PointF centre = engine.findSymbolCenter(&trial, start);
    if (!validPoint(centre)) return false;
    return fitBullseye(gray, centre, std::max(2.0, maxModulePx), fit) && fit.correlation >= minCorrelation;
}

// The mode message of a symbol of `kind` under `fit`: `symbol` receives
// the corners, kind and message.
bool readRingUnder(BarCodeReader& engine, const BullseyeMapping& fit, AztecSubtype kind, BarCode& symbol) {
    placeUnderFit(engine, fit, kind, symbol);
    return engine.readBullsEyeData(&symbol, 1.0) || readRingDeblurred(*engine.gray, symbol, fit);
}

// The symbol under `fit`, compact first, from `trial` (a record of the
// centre stage, or an empty one).
std::unique_ptr<std::vector<unsigned char>> readUnderFit(BarCodeReader& engine, const BarCode& trial,
                                                         const BullseyeMapping& fit, BarCode& record,
                                                         DecodeBudget* budget) {
    const Image::GrayBuf& gray = *engine.gray;
    for (const AztecSubtype kind : {AztecCompact, AztecFullrange}) {
        BarCode symbol = trial;
        if (!readRingUnder(engine, fit, kind, symbol)) continue;
        if (budget && !budget->allows(symbol)) continue;
        std::unique_ptr<std::vector<unsigned char>> bytes(readModulesVerified(engine, &symbol, nullptr, nullptr, budget));
        if (!bytes) bytes = readModulesOf(gray, symbol, fit, budget);
        if (bytes) {
            record = symbol;
            return bytes;
        }
    }
    return nullptr;
}

double maxModuleOf(const Image::GrayBuf& gray) { return std::min(gray.getWidth(), gray.getHeight()) / bullseyeShare; }

}  // namespace

bool fittedRingReads(BarCodeReader& engine, double maxModulePx, BarCode* ring) {
    BarCode trial;
    BullseyeMapping fit;
    if (!fitAtCentre(engine, maxModulePx, trial, fit)) return false;
    for (const AztecSubtype kind : {AztecCompact, AztecFullrange}) {
        BarCode symbol = trial;
        if (readRingUnder(engine, fit, kind, symbol)) {
            if (ring) *ring = symbol;
            return true;
        }
    }
    return false;
}

std::unique_ptr<std::vector<unsigned char>> readBlurredSymbol(BarCodeReader& engine, BarCode& record,
                                                              DecodeBudget* budget) {
    BarCode trial;
    BullseyeMapping fit;
    if (!fitAtCentre(engine, engine.gray ? maxModuleOf(*engine.gray) : 0, trial, fit)) return nullptr;
    return readUnderFit(engine, trial, fit, record, budget);
}

std::unique_ptr<std::vector<unsigned char>> readBlurredSymbolAt(BarCodeReader& engine, Math::PointF centre,
                                                                double maxModulePx, BarCode& record,
                                                                DecodeBudget* budget) {
    if (!engine.gray || !engine.gray->isValid() || !validPoint(centre)) return nullptr;
    BullseyeMapping fit;
    if (!fitBullseye(*engine.gray, centre, std::max(2.0, maxModulePx), fit) || fit.correlation < minCorrelation)
        return nullptr;
    return readUnderFit(engine, BarCode(), fit, record, budget);
}

}  // namespace Barcode
}  // namespace AztecCore
