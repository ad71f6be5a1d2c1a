// SPDX-License-Identifier: Apache-2.0
// Sampling primitives and the ring stage: the module-to-image mapping, pixel
// and module samples, the mode-message ring (ISO/IEC 24778, mode message
// around the finder pattern), and the first pass over its start points
// (each attempt: SearchAttempt.h).
//
//   ring of a compact symbol, indices as sampled (clockwise, see ModeRing.h):
//
//      0  1 ...  9 10
//     39            11
//      .      +      .        + = centre module (0, 0)
//     31            19
//     30 29 ... 21  20
#include "core/locate/BarCodeReader.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "core/locate/BullsEyeStartPoints.h"
#include "core/locate/ModeRing.h"
#include "core/locate/SearchAttempt.h"
#include "core/math/Basic.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::Basic;
using Math::PointF;

// Tried in this order; the first ratio whose ring the decoder accepts wins.
constexpr float thresholdRatios[] = {0.5f, 0.45f, 0.55f, 0.4f, 0.6f, 0.3f,
                                     0.7f, 0.2f, 0.8f, 0.1f, 0.9f};

// Five-point mean around (x, y) with the given spread; the sum of five
// outside reads (5 x 999999999) does not fit 32 bits.
template <class Sample>
unsigned int fivePointMean(Sample sample, double x, double y, double d) {
    const uint64_t sum = static_cast<uint64_t>(sample(x, y)) + sample(x - d, y) + sample(x + d, y) +
                         sample(x, y - d) + sample(x, y + d);
    return static_cast<unsigned int>(sum / 5u);
}

}  // namespace

void BarCodeReader::setTransform(PointF m1, PointF m2, PointF m3, PointF m4, PointF i1, PointF i2,
                                 PointF i3, PointF i4) {
    transform = Math::LinearAlgebra::calc4PointsTransformation(m1, m2, m3, m4, i1, i2, i3, i4);
}

unsigned int BarCodeReader::getModule(double x, double y) {
    return fivePointMean([this](double u, double v) { return getPixel(u, v); }, x, y, 0.25);
}

unsigned int BarCodeReader::getModuleCompact(double x, double y) {
    return fivePointMean([this](double u, double v) { return getPixel(u, v); }, x, y, 0.1);
}

void BarCodeReader::grayData2RawData(std::vector<unsigned int>* samples,
                                     Common::BitCyclicArray*& bits, float ratio) {
    if (!samples || samples->empty()) return;
    const int n = static_cast<int>(samples->size());
    if (!bits || bits->length() != n) {
        // the caller owns what the pointer holds; a sequence of the wrong
        // length would fold indices onto each other, so it is replaced
        std::unique_ptr<Common::BitCyclicArray> fresh(new Common::BitCyclicArray(n));
        delete bits;
        bits = fresh.release();
    }
    const auto range = std::minmax_element(samples->begin(), samples->end());
    const double lo = *range.first, hi = *range.second;
    const double r = static_cast<double>(ratio);
    const double t = lo * (1.0 - r) + hi * r;
    // the samples are below 2^30, so a ratio outside 0..1 (or NaN) only needs clamping
    const unsigned int threshold =
        !(t > 0.0) ? 0u : (t >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(t));
    for (int i = 0; i < n; ++i) bits->set(i, (*samples)[static_cast<size_t>(i)] < threshold);
}

bool BarCodeReader::readBullsEyeData(BarCode* record, double scale) {
    if (!record || (record->subtype != AztecCompact && record->subtype != AztecFullrange)) return false;
    const bool compact = record->subtype == AztecCompact;
    const int n = ModeRing::side(compact);
    const double r = compact ? 3.0 : 5.0;
    const PointF* k = record->keyPoints;
    setTransform(PointF(-r, -r), PointF(r, -r), PointF(r, r), PointF(-r, r), k[9], k[10], k[11], k[12]);
    sampleOffset = record->sampleOffset;
    // the grid stage starts from this mapping; the scale only moves the ring
    record->moduleMapping = transform;

    std::vector<unsigned int> samples(static_cast<size_t>(4 * n));
    std::unique_ptr<Common::BitCyclicArray> bits(new Common::BitCyclicArray(4 * n));
    for (int i = 0; i < 4 * n; ++i) {
        const PointF m = ModeRing::position(i, compact, scale);
        samples[static_cast<size_t>(i)] = getPixel(m.x, m.y);
    }

    for (const float ratio : thresholdRatios) {
        Common::BitCyclicArray* raw = bits.get();
        grayData2RawData(&samples, raw, ratio);  // right length: never replaced
        if (AztecDecoder::processBullsEyeData(record, bits.get(), false)) return true;
    }
    return false;
}

bool BarCodeReader::readBullsEye(BarCode* record, Math::PointI start) {
    return attemptAt(*this, record, start, firstPassPlan());
}

bool BarCodeReader::readBullsEye(BarCode* record) { return readBullsEye(record, nullptr); }

bool BarCodeReader::readBullsEye(BarCode* record, CentreMemo* centres) {
    if (!record) return false;
    record->sampleOffset = 0.0;
    const int w = gray ? gray->getWidth() : 0, h = gray ? gray->getHeight() : 0;
    return searchPass(*this, record, BullsEyeStartPoints::around(Math::PointI(w / 2, h / 2)), firstPassPlan(),
                      nullptr, centres);
}

}  // namespace Barcode
}  // namespace AztecCore
