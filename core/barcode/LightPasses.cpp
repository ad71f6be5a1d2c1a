#include "core/barcode/LightPasses.h"

#include <cmath>

#include "core/barcode/AztecDecoder.h"
#include "core/barcode/BarCodeReader.h"
#include "core/barcode/BullseyeEvidence.h"
#include "core/barcode/CandidateList.h"
#include "core/barcode/LightFrame.h"
#include "core/barcode/SearchAttempt.h"
#include "core/barcode/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxCandidates = 3;
constexpr int maxDataAttempts = 4;  // as the second pass: bounds a symbol whose data does not read
constexpr double recentreDistance = 4.0;

// The data of the ring just found, taken only within the verification margin.
std::vector<unsigned char>* readVerified(BarCodeReader& engine, BarCode* record) {
    return readModulesVerified(engine, record);
}

// The crop's centre is the bullseye's: a few attempts there (the first
// pass's plan, then the second pass's with both windows, then again from
// the centre found) instead of the earlier passes' rings of start points.
std::unique_ptr<std::vector<unsigned char>> readCrop(Image::GrayBuf& crop, BarCode& out) {
    BarCodeReader engine;
    engine.setGray(&crop);
    CandidateList candidates(engine.findBarcodeSimple());
    BarCode* record = candidates.first();
    std::unique_ptr<std::vector<unsigned char>> bytes;
    if (!record) return bytes;
    int dataAttempts = 0, fullRangeReads = 0;
    const auto readData = [&] {
        if (record->subtype != AztecCompact)
            record->gridStart = fullRangeReads++ % 2 == 0 ? GridStart::DiagonalNodes : GridStart::AxisNodes;
        bytes.reset(readVerified(engine, record));
    };
    const AttemptAccept accept = [&] {
        readData();
        if (!bytes) {
            engine.setParallelogramTransform(record);
            readData();
        }
        return bytes != nullptr || ++dataAttempts >= maxDataAttempts;
    };
    const Math::PointI c(crop.getWidth() / 2, crop.getHeight() / 2);
    const AttemptPlan narrow = secondPassPlan(6), wide = secondPassPlan(3);
    const auto done = [&] { return bytes != nullptr || dataAttempts >= maxDataAttempts; };
    if (!attemptAt(engine, record, c, firstPassPlan(), accept) || !done()) {
        if (!done()) attemptAt(engine, record, c, narrow, accept);
        if (!done()) attemptAt(engine, record, c, wide, accept);
        const Math::PointF centre = record->keyPoints[0];
        if (!done() && std::isfinite(centre.x) && std::isfinite(centre.y) && centre.x >= 0 && centre.y >= 0) {
            Math::PointI moved;
            moved.set(centre);
            if (moved.dist(c) > recentreDistance) attemptAt(engine, record, moved, wide, accept);
        }
    }
    if (bytes) out = *record;
    return bytes;
}

}  // namespace

LightReading LightPasses::read(const Image::GrayBuf& frame) {
    LightReading reading;
    if (!frame.isValid()) return reading;
    for (const BullseyeCandidate& c : BullseyeEvidence::find(frame, maxCandidates)) {
        // the earlier passes saw a dark-on-light symbol inside the frame as it is
        if (!c.lightCentre && !LightFrame::touchesEdge(frame, c)) continue;
        LightFrameOptions o;
        o.invert = c.lightCentre;
        auto crop = LightFrame::make(frame, c, o);
        reading.bytes = readCrop(*crop, reading.record);
        if (reading.bytes) {
            reading.inverted = c.lightCentre;
            return reading;
        }
    }
    return reading;
}

}  // namespace Barcode
}  // namespace AztecCore
