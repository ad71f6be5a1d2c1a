// SPDX-License-Identifier: Apache-2.0
#include "core/passes/off_centre/OffCentrePass.h"

#include <cstdlib>

#include "core/passes/off_centre/RingCandidates.h"
#include "core/locate/SearchAttempt.h"
#include "core/locate/VerifiedRead.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int maxCandidates = 4;
// the earlier passes start within 48 px of the frame centre
constexpr int centreReach = 48;

// The engine's data read, accepted under the same margin as readGridVerified.
std::unique_ptr<std::vector<unsigned char>> readDataVerified(BarCodeReader& engine, BarCode& record, bool readerInit) {
    return std::unique_ptr<std::vector<unsigned char>>(
        readModulesVerified(engine, &record, nullptr, nullptr, nullptr, readerInit));
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readAnywhere(BarCodeReader& engine, BarCode& record,
                                                         CentreMemo* centres, bool readerInit) {
    if (!engine.frame() || !engine.frame()->isValid()) return nullptr;
    const Image::GrayBuf& gray = *engine.frame();
    const Math::PointI c(gray.getWidth() / 2, gray.getHeight() / 2);
    const AttemptPlan plan = secondPassPlan(6);
    int tried = 0;
    // Twice the number of attempts is asked for, because candidates near the frame centre are
    // dropped below and would otherwise crowd out the rest.
    for (const RingCandidate& candidate : findRingCandidates(gray, 2 * maxCandidates)) {
        // Both offsets must be within reach to skip: in a 640 x 480 frame (centre 320, 240) a
        // candidate at (360, 250) is skipped, one at (380, 250) is tried.
        if (std::abs(candidate.centre.x - c.x) <= centreReach && std::abs(candidate.centre.y - c.y) <= centreReach)
            continue;
        // Counted after the skip above, so only candidates that get an attempt use up the limit;
        // the fifth such one ends the search.
        if (tried++ >= maxCandidates) break;
        BarCode trial;
        std::unique_ptr<std::vector<unsigned char>> bytes;
        // The lambda fills bytes and trial by reference; if the attempt ends before its data read,
        // bytes stays null and the next candidate follows.
        attemptAt(
            engine, &trial, candidate.centre, plan,
            [&] {
                bytes = readDataVerified(engine, trial, readerInit);
                return bytes != nullptr;
            },
            centres);
        if (bytes) {
            // Copied only on success, so failed attempts leave the caller's record as it was.
            record = trial;
            return bytes;
        }
    }
    return nullptr;
}

}  // namespace Barcode
}  // namespace AztecCore
