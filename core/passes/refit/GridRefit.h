// SPDX-License-Identifier: Apache-2.0
// A module mapping refitted to the whole symbol. The bullseye mapping is
// measured on 7 or 11 modules and extrapolated out to the symbol's edge, so a
// small error in it grows to whole modules at the outer layers. The refit
// moves the images of the symbol's four corner modules until the module
// centres sit where the image shows them: where the gray level at the
// sampled points deviates most from that of the neighbouring modules (on an
// edge a sample lands between a dark and a light module and deviates little).
#pragma once

#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FitBudget.h"
#include "core/record/SymbolCorners.h"
#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

// Module gray levels, [x][y] over the SS x SS symbol.
using ModuleSamples = std::vector<std::vector<double>>;

// The corners as the record's grid nodes place them (the mapping of the
// data stage around the centre, extrapolated). False when the record has no
// usable nodes or size.
bool cornersFromGridNodes(const BarCode& record, SymbolCorners& corners);

// Corners moved to the best fit of the module centres in `gray`, starting
// from `start`. False when the symbol's size is unusable, or when `fits`
// (borrowed, may be null) allows no more fits; the samples of the fit are
// spent from it.
bool refitCorners(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& start,
                  SymbolCorners& refit, FitBudget* fits = nullptr);

// What the refit maximizes (larger is better).
double mappingScore(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& corners);

// Bilinear module-centre samples under the mapping given by the corners.
ModuleSamples sampleModules(const Image::GrayBuf& gray, int SS, const SymbolCorners& corners);

// Dark/light decisions from samples, each module against the dark and light
// levels of its neighbourhood (a global level where the neighbourhood holds
// one colour only). grid[x][y], true for dark.
std::vector<std::vector<bool>> decideModules(const ModuleSamples& samples);

// How sharply the samples stand out from their 3 x 3 neighbourhoods: largest
// when every sample sits on a module centre.
double moduleSharpness(const ModuleSamples& samples);

// One step of a corner search: `move` 0, 1 shifts by `step` pixels in x, y;
// 2 scales and 3 turns about the centre so that the corners move `step`
// (`halfDiagonal` is the corners' distance from the centre); 4..11 moves
// one corner's x or y.
SymbolCorners movedCorners(const SymbolCorners& corners, int move, double step, double halfDiagonal);

}  // namespace Barcode
}  // namespace AztecCore
