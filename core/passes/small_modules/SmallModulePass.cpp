// SPDX-License-Identifier: Apache-2.0
#include "core/passes/small_modules/SmallModulePass.h"

#include "core/passes/blur/BlurredSymbol.h"
#include "core/passes/small_modules/SmallBullseye.h"

namespace AztecCore {
namespace Barcode {
namespace {

// the earlier passes start within 48 px of the frame centre
constexpr int centreReach = 48;
constexpr int maxCandidates = 4;

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readSmallModuleSymbol(BarCodeReader& engine, BarCode& record,
                                                                  DecodeBudget* budget) {
    if (!engine.frame() || !engine.frame()->isValid()) return nullptr;
    const Image::GrayBuf& gray = *engine.frame();
    const Math::PointI centre(gray.getWidth() / 2, gray.getHeight() / 2);
    for (const SmallBullseyeCandidate& c : findSmallBullseyes(gray, centre, centreReach, maxCandidates)) {
        // a row meets the rings of a turned symbol wider than its modules
        const double maxModulePx = 1.1 * c.ringPx + 0.3;
        // a bullseye the centre stage found, whose data failed: not one of
        // those this pass is for, and read by the passes before
        const FailedDataReads* failed = budget ? budget->failedReads() : nullptr;
        if (failed && failed->failedAround(c.centre, 2 * c.ringPx)) continue;
        if (auto bytes = readBlurredSymbolAt(engine, c.centre, maxModulePx, record, budget)) return bytes;
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
