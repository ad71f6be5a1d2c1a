// SPDX-License-Identifier: Apache-2.0
#include "core/record/BarCode.h"

#include <stdexcept>

namespace AztecCore {
namespace Barcode {

// Holds the symbol geometry by layer count and the record methods that depend on it or on image
// positions. setL copies one table entry of each kind into the record, choosing the tables by
// subtype, so subtype must be set first; refLines then works from the stored size. Entry 0 is
// filler, which lets the layer count index the tables directly.
const int BarCode::cwCountCompact[5] = {0, 17, 40, 51, 76};
const int BarCode::cwBitsCompact[5] = {0, 6, 6, 8, 8};
const int BarCode::ssCompact[5] = {0, 15, 19, 23, 27};
const int BarCode::skipBitsCompact[5] = {0, 2, 0, 0, 0};

// The count falls from 240 at 8 layers to 230 at 9 because codewords widen from 8 to 10 bits;
// capacity still grows, from 1920 to 2300 bits.
const int BarCode::cwCountFull[33] = {0,   21,  48,  60,  88,  120, 156,  196,  240,  230,  272,
                                      316, 364, 416, 470, 528, 588, 652,  720,  790,  864,  940,
                                      1020, 920, 992, 1066, 1144, 1224, 1306, 1392, 1480, 1570, 1664};
const int BarCode::cwBitsFull[33] = {0,  6,  6,  8,  8,  8,  8,  8,  8,  10, 10, 10, 10, 10, 10, 10, 10,
                                     10, 10, 10, 10, 10, 10, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
const int BarCode::ssFull[33] = {0,  19, 23, 27, 31, 37, 41, 45, 49, 53, 57,  61,  67,  71,  75,  79, 83,
                                 87, 91, 95, 101, 105, 109, 113, 117, 121, 125, 131, 135, 139, 143, 147, 151};
const int BarCode::skipBitsFull[33] = {0, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 8, 8, 0, 4, 0, 8,
                                       8, 0, 4, 0, 8, 8, 0, 0, 8, 0, 0, 8, 0, 0, 8, 0};

void BarCode::setL(int L) {
    const bool compact = subtype == AztecCompact;
    // Checked before any field is written, so a refused count leaves the record as it was.
    if (L < 1 || L > (compact ? 4 : 32)) throw std::out_of_range("BarCode::setL: layer count");
    layers = L;
    if (compact) {
        codewordBits = cwBitsCompact[L];
        totalCodewords = cwCountCompact[L];
        symbolSize = ssCompact[L];
        skipBits = skipBitsCompact[L];
    } else {
        codewordBits = cwBitsFull[L];
        totalCodewords = cwCountFull[L];
        symbolSize = ssFull[L];
        skipBits = skipBitsFull[L];
    }
}

void BarCode::moveBy(int dx, int dy) {
    for (Math::PointF& p : keyPoints) p.set(p.x + dx, p.y + dy);
    for (auto& column : gridPoints)
        for (Math::PointF& p : column) p.set(p.x + dx, p.y + dy);
    for (Math::PointI& p : diagonalCorners) p.set(p.x + dx, p.y + dy);
    bbLeft += dx;
    bbRight += dx;
    bbTop += dy;
    bbBottom += dy;
    ringFill.left += dx;
    ringFill.right += dx;
    ringFill.top += dy;
    ringFill.bottom += dy;
    // X' = X + dx over the same denominator
    Math::Transformation& t = moduleMapping;
    // g and h stay as they are; each numerator gains the shift times the whole denominator, whose
    // constant term is 1.
    t.a += dx * t.g;
    t.b += dx * t.h;
    t.c += dx;
    t.d += dy * t.g;
    t.e += dy * t.h;
    t.f += dy;
}

int BarCode::refLines() const {
    if (subtype == AztecCompact) return 0;
    // The division truncates before doubling, so lines are added in pairs around the central one:
    // size 31 gives 1, size 37 gives 3, size 151 gives 9.
    return (symbolSize - 1) / 32 * 2 + 1;
}

}  // namespace Barcode
}  // namespace AztecCore
