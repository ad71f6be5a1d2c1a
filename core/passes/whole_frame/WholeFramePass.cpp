// SPDX-License-Identifier: Apache-2.0
#include "core/passes/whole_frame/WholeFramePass.h"

#include <algorithm>
#include <cmath>

#include "core/locate/BarCodeReader.h"
#include "core/locate/SearchAttempt.h"
#include "core/locate/VerifiedRead.h"
#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/small_modules/SmallBullseye.h"
#include "core/passes/whole_frame/EnlargedCrop.h"

namespace AztecCore {
namespace Barcode {
namespace {

// candidates refined by their symmetry, and tried
constexpr int maxRefined = 8;
constexpr int maxCandidates = 4;
// rings narrower than this are enlarged: the fit and the grid stages read
// modules of 2 px and more
constexpr double enlargeBelow = 2.6;
constexpr int enlargement = 2;
// modules from the centre a bullseye window holds (the mode ring and a
// module beyond), and the margin of a symbol's window
constexpr double bullseyeReach = 9;
constexpr double symbolMargin = 4;
// a tilted symbol's modules grow towards its near side
constexpr double tiltAllowance = 1.25;

// The engine's attempt at the crop's centre, data within the verification margin.
std::unique_ptr<std::vector<unsigned char>> attemptAtCentre(BarCodeReader& engine, const Math::PointF& centre,
                                                            BarCode& record, DecodeBudget* budget) {
    BarCode trial;
    std::unique_ptr<std::vector<unsigned char>> bytes;
    Math::PointI start;
    start.set(centre);
    attemptAt(engine, &trial, start, secondPassPlan(6), [&] {
        if (budget && !budget->allows(trial)) return false;
        bytes.reset(readModulesVerified(engine, &trial, nullptr, nullptr, budget));
        return bytes != nullptr;
    });
    if (bytes) record = trial;
    return bytes;
}

// The symbol at candidate `c`, on windows enlarged `scale` times.
std::unique_ptr<std::vector<unsigned char>> readAt(const Image::GrayBuf& frame, const SmallBullseyeCandidate& c,
                                                   int scale, BarCode& record, DecodeBudget* budget) {
    // a row meets the rings of a turned symbol wider than its modules
    const double maxModulePx = 1.1 * c.ringPx + 0.3;
    BarCode ring;
    {
        const EnlargedCrop window =
            enlargeAround(frame, c.centre, static_cast<int>(std::ceil(bullseyeReach * maxModulePx)), scale);
        if (!window.image->isValid()) return nullptr;
        BarCodeReader engine;
        engine.borrowGray(window.image.get());
        const bool reads = fittedRingReads(engine, scale * maxModulePx, &ring);
        engine.releaseGray();
        if (!reads) return nullptr;
    }
    if (budget && !budget->allows(ring)) return nullptr;
    const int half = static_cast<int>(std::ceil((ring.SS() / 2.0 + symbolMargin) * maxModulePx * tiltAllowance));
    const EnlargedCrop crop = enlargeAround(frame, c.centre, half, scale);
    if (!crop.image->isValid()) return nullptr;
    BarCodeReader engine;
    engine.borrowGray(crop.image.get());
    const Math::PointF centre = crop.toCrop(c.centre);
    auto bytes = readBlurredSymbolAt(engine, centre, scale * maxModulePx, record, budget);
    if (!bytes) bytes = attemptAtCentre(engine, centre, record, budget);
    engine.releaseGray();
    if (bytes) moveIntoFrame(record, crop);
    return bytes;
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readSmallSymbolAnywhere(const Image::GrayBuf& frame, BarCode& record,
                                                                    DecodeBudget* budget) {
    if (!frame.isValid()) return nullptr;
    for (const SmallBullseyeCandidate& c : findSmallBullseyesInFrame(frame, maxCandidates, maxRefined)) {
        const int scale = c.ringPx < enlargeBelow ? enlargement : 1;
        if (auto bytes = readAt(frame, c, scale, record, budget)) return bytes;
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
