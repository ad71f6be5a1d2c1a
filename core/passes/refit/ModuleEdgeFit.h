// SPDX-License-Identifier: Apache-2.0
// A module mapping fitted to the module edges the symbol shows. Wherever two
// neighbouring modules differ in shade the image has an edge half way
// between their centres; its position across the edge, measured on a gray
// profile through both centres, is one equation on the mapping. The fit
// starts on the bullseye, whose rings give edges of known shades on every
// side, and grows one data layer at a time out to the symbol's edge: each
// step extrapolates the mapping by two modules only, so it starts within a
// fraction of a module of the edges it then measures, while one mapping
// fitted near the centre and extrapolated out to a compact symbol's corners
// can be off by several modules there. A plane projective mapping over the
// whole symbol, so perspective is followed exactly.
#pragma once

#include "core/record/BarCode.h"
#include "core/passes/refit/GridRefit.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// The corners as the mapping of the record's mode-message ring places them
// (the bullseye mapping, extrapolated). False when the record's size is
// unusable or a corner is not finite.
bool cornersFromBullseye(const BarCode& record, SymbolCorners& corners);

// Corners (as GridRefit.h) fitted from `start`, which must place the
// bullseye's edges within about half a module. False for sizes below 15 or
// above 151 modules, corners that are not finite, a module size below half a
// pixel, or a fit that loses the edges on the way out.
bool fitToModuleEdges(const Image::GrayBuf& gray, int SS, bool compact, const SymbolCorners& start,
                      SymbolCorners& fitted);

}  // namespace Barcode
}  // namespace AztecCore
