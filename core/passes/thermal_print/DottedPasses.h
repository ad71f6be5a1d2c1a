// SPDX-License-Identifier: Apache-2.0
// A pass for symbols printed as dots (thermal print: each dark module a
// round dot covering about 55-90 % of its cell, a few missing) over a pale
// background pattern (security tint). It runs only after every earlier pass
// read nothing, and only where a cheap scan found bullseye evidence.
//
// Around each candidate it reads a crop in which every pixel is the mean of
// a box of about 0.6 module: dots become dark cells, the tint's thin lines
// flatten, and every module decision of the grid and data stages is the
// mean darkness of its cell. The bullseye is fitted as a whole
// (DottedBullseye.h), since ring fills leak through the gaps between dots;
// the mode message and the data are then read by the engine's stages on
// the crop, the data accepted only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"
#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

// A mode message the pass read whose data did not: its record in frame
// pixels (centre, corners, module mapping) and the module size its crop
// was smoothed for.
struct DottedRing {
    BarCode record;
    double module = 0;
};

// A place to look for a dotted bullseye: centre in frame pixels, module size.
struct DottedStart {
    Math::PointF centre;
    double module = 0;
};

struct DottedReading {
    std::unique_ptr<std::vector<unsigned char>> bytes;  // null when nothing was read
    // The symbol read: centre, corners and grid nodes in frame pixels; its
    // module mapping stays that of the crop it was read on.
    BarCode record;
    // When nothing was read, for readLate: the mode messages that read,
    // likeliest first, and the tolerant evidence's candidates not tried.
    std::vector<DottedRing> rings;
    std::vector<DottedStart> laterStarts;
};

class DottedPasses {
public:
    // The pass: at most a few candidates, likeliest first. `frame` is borrowed.
    // With `budget` (borrowed), data reads spend from the frame's budget.
    static DottedReading read(const Image::GrayBuf& frame, DecodeBudget* budget = nullptr);
    // One candidate: a bullseye near `centre` (within about 1.5 modules)
    // with modules of about `moduleGuess` px.
    static DottedReading readAt(const Image::GrayBuf& frame, Math::PointF centre, double moduleGuess,
                                DecodeBudget* budget = nullptr);
    // A step of its own after every later pass, so that a symbol another
    // pass reads keeps that reading, on what read() left (`early`): the
    // data of its mode messages under the mapping of their fitted bullseye
    // alone, followed out along the reference grid (the data stage's
    // reference-grid search takes the gaps between dots for module edges),
    // then the pass at the tolerant evidence's candidates.
    static DottedReading readLate(const Image::GrayBuf& frame, const DottedReading& early,
                                  DecodeBudget* budget = nullptr);
};

}  // namespace Barcode
}  // namespace AztecCore
