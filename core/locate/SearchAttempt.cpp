// SPDX-License-Identifier: Apache-2.0
#include "core/locate/SearchAttempt.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;
using Math::PointI;

// Tried in this order; the mapping is the same at every scale, only the
// ring's sampling positions move.
constexpr double ringScales[] = {1.0, 1.1, 0.9};

bool samePoint(const PointF& a, const PointI& b) { return a.x == b.x && a.y == b.y; }

bool cornersAreDiagonals(const BarCode* record) {
    for (int i = 0; i < 4; ++i)
        if (!samePoint(record->keyPoints[9 + i], record->diagonalCorners[i])) return false;
    return true;
}

// Refinement and ring from the rough corners in the record. A ring that
// reads but is not accepted lets the search go on with the next offset (the
// other scales give the same mapping).
bool refineAndReadRing(BarCodeReader& engine, BarCode* record, const AttemptPlan& plan,
                       const AttemptAccept& accept) {
    engine.finetuneBullsEyeCorners(record);
    if (!engine.cornersUsable(record)) {
        // unusable corners end the try as a failed corner search would
        for (int i = 9; i <= 12; ++i) record->keyPoints[i].set(-1.0, -1.0);
        return false;
    }
    engine.calcBullsEyeBB(record);
    for (const double offset : plan.sampleOffsets) {
        record->sampleOffset = offset;
        for (const double s : ringScales)
            if (engine.readBullsEyeData(record, s)) {
                if (!accept || accept()) return true;
                break;
            }
    }
    record->sampleOffset = 0.0;
    return false;
}

// The corners one search returned, then the diagonal ones when they passed
// the shape tests and differ.
bool readFromCorners(BarCodeReader& engine, BarCode* record, const AttemptPlan& plan,
                     const AttemptAccept& accept) {
    const bool tookDiagonals = cornersAreDiagonals(record);
    if (refineAndReadRing(engine, record, plan, accept)) return true;
    if (!record->diagonalCornersFound || tookDiagonals) return false;
    for (int i = 0; i < 4; ++i) record->keyPoints[9 + i].set(record->diagonalCorners[i]);
    return refineAndReadRing(engine, record, plan, accept);
}

}  // namespace

const AttemptPlan& firstPassPlan() {
    static const AttemptPlan plan;
    return plan;
}

AttemptPlan secondPassPlan(int centreDivisor) {
    AttemptPlan plan;
    plan.centreDivisor = centreDivisor;
    plan.kinds = {AztecCompact, AztecFullrange};
    plan.ringForEveryKind = true;
    plan.wipeMarksBetweenKinds = true;
    plan.diagonalCorners = true;
    plan.sampleOffsets = {0.0, 0.5};
    return plan;
}

bool attemptAt(BarCodeReader& engine, BarCode* record, PointI start, const AttemptPlan& plan,
               const AttemptAccept& accept, CentreMemo* centres) {
    if (!record) return false;
    record->keyPoints[0] = engine.findSymbolCenter(record, start, plan.centreDivisor, centres);
    for (size_t i = 0; i < plan.kinds.size(); ++i) {
        if (i > 0 && plan.wipeMarksBetweenKinds && record->ringFill.filled) engine.unmarkRingFill(*record);
        const AztecSubtype kind = plan.kinds[i];
        const bool found = engine.findBullsEyeCorners(record, kind == AztecFullrange, plan.diagonalCorners);
        record->subtype = kind;
        if (!found) continue;
        if (readFromCorners(engine, record, plan, accept)) return true;
        if (!plan.ringForEveryKind) return false;
    }
    return false;
}

}  // namespace Barcode
}  // namespace AztecCore
