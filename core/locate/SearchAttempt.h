// SPDX-License-Identifier: Apache-2.0
// One attempt of the bullseye search at one start point, the plan that says
// how it goes, and a pass: one plan tried at each start point in turn.
//
//   centre -> corners -> refinement -> ring -> data
//
//   centre      findSymbolCenter with the plan's window       writes keyPoints[0]
//                                                             and centreThresholds
//   corners     findBullsEyeCorners for each kind of the plan writes keyPoints[9..12],
//               (full-range or compact), in order             subtype, ringFill and
//                                                             the diagonal corners
//   refinement  finetuneBullsEyeCorners, cornersUsable,       moves keyPoints[9..12],
//               calcBullsEyeBB                                writes the box
//   ring        readBullsEyeData at each sampling offset of   writes sampleOffset,
//               the plan and each ring scale                  moduleMapping and the
//                                                             mode message fields
//   data        the caller's accept(), which reads the data   whatever it reads
//               of the ring just found
//
// Everything passes through the record; the engine only lends its frame and
// scratch. Without accept a ring read ends the attempt with success. With
// it, a ring counts only when accept() says so, and the attempt goes on
// with the next sampling offset, the diagonal corners and the next kind.
//
// A new pass is a plan (or a few) and a list of start points:
//
//   AttemptPlan plan = secondPassPlan(3);
//   plan.sampleOffsets = {0.25};
//   searchPass(engine, record, BullsEyeStartPoints::everyPointAround(c), plan, accept);
#pragma once

#include <functional>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/locate/CentreMemo.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

struct AttemptPlan {
    // centre window radius: min(w - 1, h - 1) / centreDivisor
    int centreDivisor = 6;
    // corner searches, in this order
    std::vector<AztecSubtype> kinds = {AztecFullrange, AztecCompact};
    // false: only the first kind whose corners are found goes on to the ring
    // (and its failure ends the attempt); true: every kind in turn
    bool ringForEveryKind = false;
    // before the next kind, restore the four-level image over the last ring
    // fill, so that its marks do not enter the next corner fit
    bool wipeMarksBetweenKinds = false;
    // the corner fill also tracks the diagonal quadrants; their corners are
    // taken where the axis ones fail, and tried where the axis ones read no ring
    bool diagonalCorners = false;
    // added to both image coordinates before a pixel is read (0.5 rounds
    // instead of truncating), tried in turn
    std::vector<double> sampleOffsets = {0.0};
};

// What the caller does with a ring found: read the data; true accepts.
using AttemptAccept = std::function<bool()>;

// The plan of the first pass: centre window of a sixth, the full-range
// corner search and, where it finds no corners, the compact one.
const AttemptPlan& firstPassPlan();
// The plan of the second pass with the given centre window divisor: the
// compact search alone first (marks wiped), then the full-range one, each
// with diagonal corners, at sampling offsets 0 and 0.5.
AttemptPlan secondPassPlan(int centreDivisor);

// One attempt at `start`; true when a ring was read (and accepted). On
// failure the record's sampleOffset is 0 again. Null record: false.
// `centres` (borrowed, may be null): the frame's centres found so far.
bool attemptAt(BarCodeReader& engine, BarCode* record, Math::PointI start, const AttemptPlan& plan,
               const AttemptAccept& accept = nullptr, CentreMemo* centres = nullptr);

// The plan at each start point in turn, up to the first attempt that succeeds.
template <class Points>
bool searchPass(BarCodeReader& engine, BarCode* record, const Points& starts, const AttemptPlan& plan,
                const AttemptAccept& accept = nullptr, CentreMemo* centres = nullptr) {
    for (const Math::PointI& p : starts)
        if (attemptAt(engine, record, p, plan, accept, centres)) return true;
    return false;
}

}  // namespace Barcode
}  // namespace AztecCore
