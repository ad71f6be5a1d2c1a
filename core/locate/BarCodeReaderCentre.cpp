// SPDX-License-Identifier: Apache-2.0
// Centre finding: every ring of a bullseye, and its centre module, has its
// centroid at the symbol centre, so the centroid of the region under a start
// point on the bullseye is the centre.
#include "core/locate/BarCodeReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>

#include "core/locate/CentreMemo.h"
#include "core/locate/FillMarks.h"
#include "core/locate/RegionFill.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

int saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

int clip64(int64_t v, int lo, int hi) { return Math::Basic::clip(saturate(v), lo, hi); }

}  // namespace

int BarCodeReader::_centreRadius(int divisor) const {
    if (!gray) return 0;
    if (divisor < 1) divisor = 6;
    return std::min((gray->getWidth() - 1) / divisor, (gray->getHeight() - 1) / divisor);
}

void BarCodeReader::_binarizeAround(Math::PointI p, int r, unsigned int& low, unsigned int& middle,
                                    unsigned int& high) {
    low = 0;
    middle = 128;
    high = 255;
    const int r4 = r / 4;
    calcMonoParamsSimple(gray, saturate(static_cast<int64_t>(p.x) - r4), saturate(static_cast<int64_t>(p.y) - r4),
                         saturate(static_cast<int64_t>(p.x) + r4), saturate(static_cast<int64_t>(p.y) + r4), low,
                         middle, high);
    calcMono(gray, roiLeft, roiTop, roiRight, roiBottom, low, middle, high);
}

std::vector<BarCode*>* BarCodeReader::findBarcodeSimple() {
    auto record = std::make_unique<BarCode>();
    const int w = gray ? gray->getWidth() : 0, h = gray ? gray->getHeight() : 0;
    record->keyPoints[0].set(w / 2.0, h / 2.0);
    auto list = std::make_unique<std::vector<BarCode*>>();
    list->push_back(record.get());
    record.release();
    return list.release();
}

Math::PointF BarCodeReader::findSymbolCenter(BarCode* record, Math::PointI p, int radiusDivisor, CentreMemo* memo) {
    if (!gray || !gray->isValid()) return Math::PointF(0.0, 0.0);
    const int w = gray->getWidth(), h = gray->getHeight();
    const int r = _centreRadius(radiusDivisor);
    roiLeft = clip64(static_cast<int64_t>(p.x) - r, 0, w - 1);
    roiTop = clip64(static_cast<int64_t>(p.y) - r, 0, h - 1);
    roiRight = clip64(static_cast<int64_t>(p.x) + r, 0, w - 1);
    roiBottom = clip64(static_cast<int64_t>(p.y) + r, 0, h - 1);

    unsigned int low, middle, high;
    _binarizeAround(p, r, low, middle, high);
    if (record) {
        record->centreThresholds[0] = low;
        record->centreThresholds[1] = middle;
        record->centreThresholds[2] = high;
    }
    // a start on the window's last row or column would read cells the
    // binarization leaves as earlier attempts left them
    if (p.x < roiLeft || p.x >= roiRight || p.y < roiTop || p.y >= roiBottom) memo = nullptr;
    if (memo)
        if (const Math::PointF* known = memo->find(p, r)) return *known;
    const Math::PointF centre = _fillCentre(p);
    if (memo) memo->add(p, r, centre);
    return centre;
}

Math::PointF BarCodeReader::_fillCentre(Math::PointI p) {
    RegionSums s;
    try {
        const bool dark = mono->get(p.x, p.y) < 128;
        if (p.x > roiLeft && p.x < roiRight && p.y > roiTop && p.y < roiBottom) {
            // The scan-line fill keeps to the cells inside the window's
            // border; from a start there it reaches exactly this region.
            s = fillRegion(*mono, roiLeft + 1, roiTop + 1, roiRight, roiBottom, p.x, p.y, dark ? markDark : markLight);
        } else {
            scanLineFill(*mono, _window(), dark ? FillKind::Dark : FillKind::Light, p.x, p.y, s);
        }
    } catch (const std::exception&) {
        s.count = 0;
    }
    if (s.count == 0) return Math::PointF(-1.0, -1.0);
    return Math::PointF(static_cast<double>(s.sumX) / s.count, static_cast<double>(s.sumY) / s.count);
}

}  // namespace Barcode
}  // namespace AztecCore
