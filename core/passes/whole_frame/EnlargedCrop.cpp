// SPDX-License-Identifier: Apache-2.0
#include "core/passes/whole_frame/EnlargedCrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace AztecCore {
namespace Barcode {

// Cuts a square window out of a gray frame, resamples it bilinearly, and carries a record read on
// that window back to frame coordinates. Both directions rest on the origin and scale kept in the
// crop, so the record must be moved with the same crop it was read on. The move works in place and
// leaves no mark, so a second call would shift the record again.
EnlargedCrop enlargeAround(const Image::GrayBuf& frame, const Math::PointF& centre, int half, int scale) {
    EnlargedCrop crop;
    crop.image = std::make_unique<Image::GrayBuf>();
    crop.scale = scale;
    // Returns with the image allocated but unsized, so callers test isValid() rather than the
    // pointer. NaN has to stop here, before the casts to int.
    if (!frame.isValid() || half < 1 || scale < 1 || scale > 4 || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return crop;
    const int W = frame.getWidth(), H = frame.getHeight();
    // a centre far outside the frame gives a window of its border alone
    const double cx = std::clamp(centre.x, 0.0, static_cast<double>(W)), cy = std::clamp(centre.y, 0.0, static_cast<double>(H));
    const int side = 2 * half + 1;
    crop.origin = Math::PointI(static_cast<int>(std::floor(cx)) - half, static_cast<int>(std::floor(cy)) - half);
    const int n = side * scale;
    crop.image->setSize(n, n);
    const Image::Channel32& in = *frame.channel;
    const long long stride = in.getStride();
    // The run ends at the last row's last pixel, leaving out any padding after it.
    const unsigned char* pixels = in.runPointer(0, static_cast<int>((H - 1) * stride + W));
    // each crop column's two frame columns and weight, shared by every row
    std::vector<int> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    std::vector<float> weight(static_cast<size_t>(n));
    // With scale 2 and origin 10, k = 0 gives p = 9.75 (a 9, b 10, w 0.75) and k = 1 gives 10.25
    // (a 10, b 11, w 0.25).
    const auto taps = [scale](int k, int origin, int limit, int& a, int& b, float& w) {
        // the pixel centre of crop pixel k, in frame pixel-centre coordinates
        const double p = std::clamp(origin + (k + 0.5) / scale - 0.5, 0.0, limit - 1.0);
        a = static_cast<int>(p);
        b = std::min(a + 1, limit - 1);
        w = static_cast<float>(p - a);
    };
    for (int k = 0; k < n; ++k)
        taps(k, crop.origin.x, W, left[static_cast<size_t>(k)], right[static_cast<size_t>(k)], weight[static_cast<size_t>(k)]);
    Image::Channel32& out = *crop.image->channel;
    for (int y = 0; y < n; ++y) {
        int top = 0, bottom = 0;
        float wy = 0;
        taps(y, crop.origin.y, H, top, bottom, wy);
        const unsigned char* a = pixels + top * stride;
        const unsigned char* b = pixels + bottom * stride;
        unsigned char* row = out.runPointer(static_cast<long long>(y) * out.getStride(), n);
        for (int x = 0; x < n; ++x) {
            const size_t k = static_cast<size_t>(x);
            const float upper = a[left[k]] + weight[k] * (a[right[k]] - a[left[k]]);
            const float lower = b[left[k]] + weight[k] * (b[right[k]] - b[left[k]]);
            row[x] = static_cast<unsigned char>(std::lround(upper + wy * (lower - upper)));
        }
    }
    return crop;
}

void moveIntoFrame(BarCode& record, const EnlargedCrop& crop) {
    const double s = crop.scale, dx = crop.origin.x, dy = crop.origin.y;
    const auto point = [&](Math::PointF& p) { p.set(dx + p.x / s, dy + p.y / s); };
    // Floor, not a cast alone, because the origin can be negative: -5 + 3 / 2.0 = -3.5 belongs to
    // pixel -4, and truncation would give -3.
    const auto floorOf = [&](int v, double d) { return static_cast<int>(std::floor(d + v / s)); };
    // (-1, -1) marks a corner not found
    for (Math::PointF& p : record.keyPoints)
        if (p.x != -1 || p.y != -1) point(p);
    for (auto& column : record.gridPoints)
        for (Math::PointF& p : column) point(p);
    for (Math::PointI& p : record.diagonalCorners) p.set(floorOf(p.x, dx), floorOf(p.y, dy));
    record.bbLeft = floorOf(record.bbLeft, dx);
    record.bbRight = floorOf(record.bbRight, dx);
    record.bbTop = floorOf(record.bbTop, dy);
    record.bbBottom = floorOf(record.bbBottom, dy);
    record.ringFill.left = floorOf(record.ringFill.left, dx);
    record.ringFill.right = floorOf(record.ringFill.right, dx);
    record.ringFill.top = floorOf(record.ringFill.top, dy);
    record.ringFill.bottom = floorOf(record.ringFill.bottom, dy);
    // X' = dx + X / s over the same denominator
    Math::Transformation& t = record.moduleMapping;
    // g and h stay as they are, since the shift and scale touch the numerators alone; c and f take
    // the whole offset because the denominator's constant term is 1.
    t.a = t.a / s + dx * t.g;
    t.b = t.b / s + dx * t.h;
    t.c = t.c / s + dx;
    t.d = t.d / s + dy * t.g;
    t.e = t.e / s + dy * t.h;
    t.f = t.f / s + dy;
}

}  // namespace Barcode
}  // namespace AztecCore
