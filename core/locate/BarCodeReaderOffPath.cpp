// SPDX-License-Identifier: Apache-2.0
// Operations of the engine that the recognition path does not call: the
// centre finder over a label image with the region labelling it reads, and
// the crop of the bullseye's box. Kept for callers and tests that use them.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/locate/BarCodeReader.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

int saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Root of a label in the equivalence table.
unsigned int findRoot(const std::vector<unsigned int>& table, unsigned int label) {
    while (table[label] != label) label = table[label];
    return label;
}

}  // namespace

std::shared_ptr<Image::GrayBuf> BarCodeReader::labelImage() {
    if (!labels) labels = std::make_shared<Image::GrayBuf>();
    return labels;
}

// Centre finding over the label image instead of a fill. The window is not
// clipped: the labels read as "outside" there.
Math::PointF BarCodeReader::findSymbolCenter_noff(BarCode* /*record*/, Math::PointI p) {
    if (!gray || !gray->isValid()) return Math::PointF(0.0, 0.0);
    const int r = _centreRadius(6);
    const int64_t left = static_cast<int64_t>(p.x) - r, right = static_cast<int64_t>(p.x) + r;
    const int64_t top = static_cast<int64_t>(p.y) - r, bottom = static_cast<int64_t>(p.y) + r;
    roiLeft = saturate(left);
    roiRight = saturate(right);
    roiTop = saturate(top);
    roiBottom = saturate(bottom);

    unsigned int low, middle, high;
    _binarizeAround(p, r, low, middle, high);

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

// Two passes with an equivalence table. Provisional labels live in a
// full-width buffer, so windows with more than 255 of them still resolve
// correctly; only the final numbers are stored in the byte image, modulo 256.
int BarCodeReader::labelizeRegions(std::shared_ptr<Image::GrayBuf> source, int x0, int y0, int x1,
                                   int y1, std::shared_ptr<Image::GrayBuf> labelImage) {
    if (!source || !labelImage) return 0;
    const int w = source->getWidth(), h = source->getHeight();
    if (w <= 0 || h <= 0) return 0;
    x0 = Math::Basic::clip(x0, 0, w - 1);
    x1 = Math::Basic::clip(x1, 0, w - 1);
    y0 = Math::Basic::clip(y0, 0, h - 1);
    y1 = Math::Basic::clip(y1, 0, h - 1);
    if (x1 < x0 || y1 < y0) return 0;
    if (labelImage->getWidth() != w || labelImage->getHeight() != h) labelImage->setSize(w, h);

    const size_t ww = static_cast<size_t>(x1 - x0) + 1, wh = static_cast<size_t>(y1 - y0) + 1;
    // every pixel may start a label, and label 0 is unused
    const size_t entries = std::max(static_cast<size_t>(w) * static_cast<size_t>(h), ww * wh + 1);
    if (!labelTable || labelTable->size() < entries)
        labelTable = std::make_shared<std::vector<unsigned int>>(entries);
    std::vector<unsigned int>& table = *labelTable;
    for (size_t i = 0; i < entries; ++i) table[i] = static_cast<unsigned int>(i);

    std::vector<unsigned int> provisional(ww * wh);
    auto dark = [&](int x, int y) { return source->get(x, y) < 128; };
    auto at = [&](int x, int y) -> unsigned int& {
        return provisional[static_cast<size_t>(y - y0) * ww + static_cast<size_t>(x - x0)];
    };

    unsigned int count = 1;
    at(x0, y0) = 1;
    for (int x = x0 + 1; x <= x1; ++x)
        at(x, y0) = dark(x, y0) == dark(x - 1, y0) ? at(x - 1, y0) : ++count;

    for (int y = y0 + 1; y <= y1; ++y) {
        at(x0, y) = dark(x0, y) == dark(x0, y - 1) ? at(x0, y - 1) : ++count;
        for (int x = x0 + 1; x <= x1; ++x) {
            const bool c = dark(x, y);
            const bool sameAbove = c == dark(x, y - 1), sameLeft = c == dark(x - 1, y);
            if (!sameAbove) {
                at(x, y) = sameLeft ? at(x - 1, y) : ++count;
            } else if (sameLeft) {
                // Join the two roots, not just the larger label: a label that
                // already points elsewhere must keep that equivalence.
                const unsigned int ra = findRoot(table, at(x, y - 1));
                const unsigned int rl = findRoot(table, at(x - 1, y));
                const unsigned int root = std::min(ra, rl);
                table[std::max(ra, rl)] = root;
                at(x, y) = root;
            } else {
                at(x, y) = at(x, y - 1);
            }
        }
    }

    for (unsigned int i = 0; i <= count; ++i) table[i] = findRoot(table, i);
    std::vector<unsigned int> number(static_cast<size_t>(count) + 1, 0);
    unsigned int regions = 0;
    for (unsigned int i = 1; i <= count; ++i) number[i] = table[i] == i ? ++regions : number[table[i]];

    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) labelImage->set(x, y, number[at(x, y)]);
    return static_cast<int>(regions);
}

Image::GrayBuf* BarCodeReader::getBullsEyeImage(BarCode* record) {
    std::unique_ptr<Image::GrayBuf> crop(new Image::GrayBuf());
    if (!record) return crop.release();
    const int64_t w = static_cast<int64_t>(record->bbRight) - record->bbLeft + 1;
    const int64_t h = static_cast<int64_t>(record->bbBottom) - record->bbTop + 1;
    // a box no bullseye of a camera frame can have stays an empty image
    constexpr int64_t maxSide = 4000;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return crop.release();
    crop->setSize(static_cast<int>(w), static_cast<int>(h));
    crop->clear(255);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const int64_t x = static_cast<int64_t>(record->bbLeft) + j;
            const int64_t y = static_cast<int64_t>(record->bbTop) + i;
            const unsigned int v = (gray && x <= INT32_MAX && y <= INT32_MAX)
                                       ? gray->get(static_cast<int>(x), static_cast<int>(y))
                                       : Image::GrayBuf::outside;
            crop->set(j, i, v & 0xffu);
        }
    return crop.release();
}

}  // namespace Barcode
}  // namespace AztecCore
