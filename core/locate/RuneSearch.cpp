// SPDX-License-Identifier: Apache-2.0
#include "core/locate/RuneSearch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/common/Constants.h"
#include "core/decoder/AztecDecoder.h"
#include "core/locate/BullsEyeStartPoints.h"
#include "core/locate/ModeRing.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

// as the first pass samples the mode ring
constexpr float kThresholdRatios[] = {0.5f, 0.45f, 0.55f, 0.4f, 0.6f};
constexpr double kRingScales[] = {1.0, 1.1, 0.9};
constexpr int kRingModules = 40;

// Ring value and the quiet-ring test at one scale and threshold ratio.
bool readAt(BarCodeReader& engine, BarCode& record, double scale, int& value) {
    // Both rings are sampled once per scale, and the threshold loop below only reinterprets these
    // values.
    std::vector<unsigned int> ring(kRingModules), quiet(kRingModules);
    for (int i = 0; i < kRingModules; ++i) {
        const PointF m = ModeRing::position(i, true, scale);
        ring[static_cast<size_t>(i)] = engine.getPixel(m.x, m.y);
        // the same square one module further out
        quiet[static_cast<size_t>(i)] = engine.getPixel(m.x * 6.0 / 5.0, m.y * 6.0 / 5.0);
    }
    const auto range = std::minmax_element(ring.begin(), ring.end());
    // A ring whose brightest and darkest samples lie too close together is dropped before any
    // threshold is tried.
    if (*range.second < *range.first + Common::kRuneRingContrast) return false;
    auto bits = std::make_unique<Common::BitCyclicArray>(kRingModules);
    for (const float ratio : kThresholdRatios) {
        // The ratio places the threshold between the ring's extremes: with samples from 40 to 200,
        // ratio 0.5 gives 120 and 0.6 gives 136.
        const double t = *range.first * (1.0 - ratio) + *range.second * static_cast<double>(ratio);
        const unsigned int threshold = static_cast<unsigned int>(t);
        // A set bit is a dark module; a sample equal to the threshold counts as light, as in the
        // quiet-ring test below.
        for (int i = 0; i < kRingModules; ++i) bits->set(i, ring[static_cast<size_t>(i)] < threshold);
        int corrected = 0;
        // A failed or corrected decode only moves on to the next ratio, and so does a dark quiet
        // module.
        if (!AztecDecoder::processRuneData(&record, bits.get(), value, corrected) || corrected != 0) continue;
        const bool light = std::all_of(quiet.begin(), quiet.end(), [threshold](unsigned int v) { return v >= threshold; });
        if (light) return true;
    }
    return false;
}

}  // namespace

RuneReading readRune(BarCodeReader& engine) {
    RuneReading out;
    const Image::GrayBuf* frame = engine.frame();
    if (!frame) return out;
    const int w = frame->getWidth(), h = frame->getHeight();
    for (const Math::PointI& p : BullsEyeStartPoints::around(Math::PointI(w / 2, h / 2))) {
        // A fresh record for each start point keeps corners of a failed try out of the next one.
        BarCode record;
        record.keyPoints[0] = engine.findSymbolCenter(&record, p);
        if (!engine.findBullsEyeCorners(&record, false)) continue;
        record.subtype = AztecCompact;
        engine.finetuneBullsEyeCorners(&record);
        if (!engine.cornersUsable(&record)) continue;
        const PointF* k = record.keyPoints;
        // Maps module coordinates, with the symbol centre at (0, 0) and the refined corners at 3
        // modules from it on each axis, to the image.
        record.moduleMapping = Math::LinearAlgebra::calc4PointsTransformation(
            PointF(-3, -3), PointF(3, -3), PointF(3, 3), PointF(-3, 3), k[9], k[10], k[11], k[12]);
        // Has to precede readAt, which passes module positions, not image pixels, to getPixel.
        engine.sampleThrough(record.moduleMapping, 0.0);
        for (const double s : kRingScales) {
            int value = -1;
            if (readAt(engine, record, s, value)) {
                out.found = true;
                out.value = value;
                // Copied only after readAt succeeds, since the decoder is handed this record too.
                out.record = record;
                return out;
            }
        }
    }
    return out;
}

}  // namespace Barcode
}  // namespace AztecCore
