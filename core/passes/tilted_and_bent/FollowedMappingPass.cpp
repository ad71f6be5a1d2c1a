// SPDX-License-Identifier: Apache-2.0
#include "core/passes/tilted_and_bent/FollowedMappingPass.h"

#include <algorithm>
#include <cmath>

#include "core/common/BitCyclicArray.h"
#include "core/decoder/AztecDecoder.h"
#include "core/image/BilinearSample.h"
#include "core/image/GrayCells.h"
#include "core/locate/ModeRing.h"
#include "core/locate/ProjectiveMapping.h"
#include "core/locate/RayBullseye.h"
#include "core/locate/VerifiedRead.h"
#include "core/passes/blur/ModuleDeblur.h"
#include "core/passes/off_centre/RingCandidates.h"
#include "core/passes/refit/GridRefit.h"

namespace AztecCore {
namespace Barcode {
namespace {

// gray samples of one fit: the largest symbols' fit takes about this many
constexpr long long maxFitSamples = 8'000'000;

// the likeliest ring structures of the frame tried
constexpr int maxRingCandidates = 3;
// the bullseye's fourth ring within an eighth of the frame's shorter side
constexpr int bullseyeReachShare = 8;

using Math::PointF;

bool usable(const PointF& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e7 && std::fabs(p.y) < 1e7;
}

// The mode message with its modules decided against their neighbourhood
// (and then against the blur model) over the core and two rings around it:
// squeezed to two pixels or less one way, the ring's modules lose too much
// contrast for the thresholds of the ring stage.
bool readRingDecided(const Image::GrayBuf& gray, const Math::Transformation& t, BarCode& symbol) {
    const bool compact = symbol.subtype == AztecCompact;
    const int h = compact ? 5 : 7, reach = h + 2, n = 2 * reach + 1;
    ModuleSamples samples(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n)));
    const Image::GrayCells cells(gray);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const PointF m(x - reach, y - reach);
            PointF p;
            t.transform(&m, &p);
            samples[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                Image::bilinearSample(cells, cells.W, cells.H, p.x, p.y);
        }
    const std::vector<std::vector<bool>> plain = decideModules(samples);
    const int length = 4 * ModeRing::side(compact);
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::vector<bool>> dark = pass == 0 ? plain : deblurModules(samples, plain);
        Common::BitCyclicArray ring(length);
        for (int k = 0; k < length; ++k) {
            const PointF m = ModeRing::position(k, compact, 1.0);
            const int x = static_cast<int>(std::lround(m.x)) + reach, y = static_cast<int>(std::lround(m.y)) + reach;
            if (x < 0 || y < 0 || x >= n || y >= n) return false;
            ring.set(k, dark[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        }
        if (AztecDecoder::processBullsEyeData(&symbol, &ring, false)) return true;
    }
    return false;
}

// The mode message of a bullseye of `kind` under the mapping fitted to its
// rings' edges from `start`; `symbol` receives it.
bool readRingUnderFit(BarCodeReader& engine, const Math::Transformation& start, AztecSubtype kind, BarCode& symbol,
                      FitBudget* fits) {
    Math::Transformation fitted;
    long long samples = 0;
    const bool ok = fitToBullseye(*engine.gray, kind == AztecCompact, start, fitted, samples);
    if (fits) fits->spend(samples);
    if (!ok) return false;
    symbol = BarCode();
    symbol.subtype = kind;
    const double r = kind == AztecCompact ? 3 : 5;
    const PointF m[5] = {PointF(0, 0), PointF(-r, -r), PointF(r, -r), PointF(r, r), PointF(-r, r)};
    for (int i = 0; i < 5; ++i) {
        PointF p;
        fitted.transform(&m[i], &p);
        if (!usable(p)) return false;
        symbol.keyPoints[i == 0 ? 0 : 8 + i] = p;
    }
    engine.calcBullsEyeBB(&symbol);
    if (engine.readBullsEyeData(&symbol, 1.0)) return true;
    symbol.moduleMapping = fitted;
    return readRingDecided(*engine.gray, fitted, symbol);
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readSteepSymbol(BarCodeReader& engine, BarCode& read,
                                                            DecodeBudget* budget) {
    if (!engine.gray || !engine.gray->isValid()) return nullptr;
    const Image::GrayBuf& gray = *engine.gray;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    const double reach = std::min(gray.getWidth(), gray.getHeight()) / static_cast<double>(bullseyeReachShare);
    for (const RingCandidate& ring : findRingCandidates(gray, maxRingCandidates)) {
        if (ring.lightCentre) continue;
        if (fits && !fits->allows()) return nullptr;
        Math::Transformation start;
        const bool rays = bullseyeFromRays(gray, PointF(ring.centre.x + 0.5, ring.centre.y + 0.5), reach, start);
        if (!rays) continue;
        for (const AztecSubtype kind : {AztecFullrange, AztecCompact}) {
            BarCode symbol;
            const bool ringRead = readRingUnderFit(engine, start, kind, symbol, fits);
            if (!ringRead) continue;
            if (budget && !budget->allows(symbol)) return nullptr;
            if (auto bytes = readFollowedData(gray, symbol, budget)) {
                read = symbol;
                return bytes;
            }
            break;
        }
    }
    return nullptr;
}

std::unique_ptr<std::vector<unsigned char>> readFollowedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget) {
    if (record.subtype != AztecCompact && record.subtype != AztecFullrange) return nullptr;
    if (budget && !budget->allows(record)) return nullptr;
    FitBudget* fits = budget ? budget->fits() : nullptr;
    if (fits && !fits->allows()) return nullptr;
    MappingFit fit;
    const bool fitted = followFromBullseye(gray, record, maxFitSamples, fit);
    if (fits) fits->spend(fit.samples);
    if (!fitted) return nullptr;
    return readGridVerified(record, decideModules(sampleUnder(gray, record.SS(), fit.mapping)), budget);
}

}  // namespace Barcode
}  // namespace AztecCore
