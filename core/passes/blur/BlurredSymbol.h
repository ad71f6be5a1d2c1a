// SPDX-License-Identifier: Apache-2.0
// Search pass for blurred symbols near the frame centre: the bullseye's
// mapping is fitted on gray levels (BullseyeFit.h) instead of found by ring
// fills, the mode message is read under it, and the data modules are decided
// against a model of the blur fitted to the symbol (ModuleDeblur.h). Runs
// only after every earlier pass found nothing readable; it goes past the
// fit only where the rings correlate well, and past the ring only where a
// mode message reads. Data is accepted only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/passes/blur/BullseyeFit.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; on success `record` describes the symbol. The engine
// lends its frame and scratch.
// With `budget` (borrowed), data reads spend from the frame's budget and
// the refit from its budget for fits.
std::unique_ptr<std::vector<unsigned char>> readBlurredSymbol(BarCodeReader& engine, BarCode& record,
                                                              DecodeBudget* budget = nullptr);

// The same from a centre another search found (an image point within about
// half a module of the bullseye's centre), for modules of 2 px up to
// `maxModulePx`.
std::unique_ptr<std::vector<unsigned char>> readBlurredSymbolAt(BarCodeReader& engine, Math::PointF centre,
                                                                double maxModulePx, BarCode& record,
                                                                DecodeBudget* budget = nullptr);

// Places `symbol` as a bullseye of `kind` under `fit` (bullseye corners,
// centre and box), ready for its mode message to be read.
void placeUnderFit(BarCodeReader& engine, const BullseyeMapping& fit, AztecSubtype kind, BarCode& symbol);

// Whether a mode message reads under the bullseye fitted at the centre of
// the engine's frame, for modules up to `maxModulePx`: the cheap look of
// this pass, for a crop of the bullseye alone. `ring`, when given, receives
// the record of the mode message read.
bool fittedRingReads(BarCodeReader& engine, double maxModulePx, BarCode* ring = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
