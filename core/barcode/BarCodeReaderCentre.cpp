// Centre finding: every ring of a bullseye, and its centre module, has its
// centroid at the symbol centre, so the centroid of the region under a start
// point on the bullseye is the centre.
#include "core/barcode/BarCodeReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>

#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

int saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

int clip64(int64_t v, int lo, int hi) { return Math::Basic::clip(saturate(v), lo, hi); }

// Radius of the centre window: a sixth of the frame's smaller extent (the
// second pass also tries a third).
int centreRadius(const Image::GrayBuf& g, int divisor = 6) {
    if (divisor < 1) divisor = 6;
    return std::min((g.getWidth() - 1) / divisor, (g.getHeight() - 1) / divisor);
}

// Thresholds from the window of radius r / 4 around p, then the four-level
// image of the engine's window (both centre finders share them).
void binarizeAround(BarCodeReader& e, Math::PointI p, int r, unsigned int& low, unsigned int& middle,
                    unsigned int& high) {
    low = 0;
    middle = 128;
    high = 255;
    const int r4 = r / 4;
    e.calcMonoParamsSimple(e.gray, saturate(static_cast<int64_t>(p.x) - r4), saturate(static_cast<int64_t>(p.y) - r4),
                           saturate(static_cast<int64_t>(p.x) + r4), saturate(static_cast<int64_t>(p.y) + r4), low,
                           middle, high);
    e.calcMono(e.gray, e.roiLeft, e.roiTop, e.roiRight, e.roiBottom, low, middle, high);
}

}  // namespace

std::vector<BarCode*>* BarCodeReader::findBarcodeSimple() {
    auto record = std::make_unique<BarCode>();
    const int w = gray ? gray->getWidth() : 0, h = gray ? gray->getHeight() : 0;
    record->keyPoints[0].set(w / 2.0, h / 2.0);
    auto list = std::make_unique<std::vector<BarCode*>>();
    list->push_back(record.get());
    record.release();
    return list.release();
}

Math::PointF BarCodeReader::findSymbolCenter(BarCode* record, Math::PointI p, int radiusDivisor) {
    if (!gray || !gray->isValid()) return Math::PointF(0.0, 0.0);
    const int w = gray->getWidth(), h = gray->getHeight();
    const int r = centreRadius(*gray, radiusDivisor);
    fillSumX = fillSumY = 0;
    fillCount = 0;
    roiLeft = clip64(static_cast<int64_t>(p.x) - r, 0, w - 1);
    roiTop = clip64(static_cast<int64_t>(p.y) - r, 0, h - 1);
    roiRight = clip64(static_cast<int64_t>(p.x) + r, 0, w - 1);
    roiBottom = clip64(static_cast<int64_t>(p.y) + r, 0, h - 1);
    std::queue<int>().swap(seedX);
    std::queue<int>().swap(seedY);

    unsigned int low, middle, high;
    binarizeAround(*this, p, r, low, middle, high);
    if (record) {
        record->centreThresholds[0] = low;
        record->centreThresholds[1] = middle;
        record->centreThresholds[2] = high;
    }

    try {
        if (mono->get(p.x, p.y) < 128)
            floodFillFastDark(p.x, p.y);
        else
            floodFillFastLight(p.x, p.y);
    } catch (const std::exception&) {
        fillCount = 0;
    }
    if (fillCount == 0) return Math::PointF(-1.0, -1.0);
    return Math::PointF(static_cast<double>(fillSumX) / fillCount,
                        static_cast<double>(fillSumY) / fillCount);
}

// Variant over the label image instead of a fill; the recognition path does
// not use it. The window is not clipped: the labels read as "outside" there.
Math::PointF BarCodeReader::findSymbolCenter_noff(BarCode* /*record*/, Math::PointI p) {
    if (!gray || !gray->isValid()) return Math::PointF(0.0, 0.0);
    const int r = centreRadius(*gray);
    const int64_t left = static_cast<int64_t>(p.x) - r, right = static_cast<int64_t>(p.x) + r;
    const int64_t top = static_cast<int64_t>(p.y) - r, bottom = static_cast<int64_t>(p.y) + r;
    roiLeft = saturate(left);
    roiRight = saturate(right);
    roiTop = saturate(top);
    roiBottom = saturate(bottom);

    unsigned int low, middle, high;
    binarizeAround(*this, p, r, low, middle, high);

    if (!labels) labels = std::make_shared<Image::GrayBuf>();
    const unsigned int target = labels->get(p.x, p.y);
    int64_t sumX = 0, sumY = 0, count = 0;
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x) {
            // coordinates beyond the int range lie outside every image
            const unsigned int v = (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
                                       ? Image::GrayBuf::outside
                                       : labels->get(static_cast<int>(x), static_cast<int>(y));
            if (v != target) continue;
            sumX += x;
            sumY += y;
            ++count;
        }
    if (count == 0) return Math::PointF(-1.0, -1.0);
    return Math::PointF(static_cast<double>(sumX) / count, static_cast<double>(sumY) / count);
}

}  // namespace Barcode
}  // namespace AztecCore
