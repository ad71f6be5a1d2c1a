// SPDX-License-Identifier: Apache-2.0
// The mapping of a full-range symbol fitted to the modules every such symbol
// has in the same shades: the bullseye and the reference grid (lines through
// the centre every 16 modules, alternating dark and light, dark where the
// coordinate along the line is even). Module centres are placed so that the
// gray levels there correlate best with those shades, over a window that
// grows from the first reference lines out to the symbol's edge, so that a
// mapping measured on the bullseye alone can be followed out over large
// symbols without sampling their data. Blur lowers the lines' contrast but
// not where they lie.
#pragma once

#include "core/passes/refit/GridRefit.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// Corners (as GridRefit.h) refitted from `start`, which must lie within
// about half a module at the first reference lines (16 modules out). False
// for compact or unusable sizes (SS below 19 or above 151) or corners that
// are not finite.
bool fitToReferenceGrid(const Image::GrayBuf& gray, int SS, const SymbolCorners& start, SymbolCorners& fitted);

}  // namespace Barcode
}  // namespace AztecCore
