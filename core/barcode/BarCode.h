// Record of one symbol candidate: what the stages of one recognition attempt
// found (centre, bullseye corners and box, kind, orientation, layers with the
// geometry that follows, data codeword count, reference-grid nodes), and the
// geometry tables of ISO/IEC 24778 indexed by the layer count.
#pragma once

#include <cstdint>

#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

enum AztecSubtype : int32_t { AztecNone = 0, AztecCompact = 1, AztecFullrange = 2 };
enum Rotation : int32_t { Rotation0 = 0, Rotation90 = 1, Rotation180 = 2, Rotation270 = 3 };

class BarCode {
public:
    // gridPoints[i][j]: image position of the grid node at module coordinates
    // (16 (i - 10), 16 (j - 10)); [10][10] is the centre.
    Math::PointF gridPoints[20][20];
    // 0: centre; 9..12: corners of the outermost light ring of the bullseye,
    // top-left, top-right, bottom-right, bottom-left as seen in the image
    // ((-1, -1) after a failed corner search); 1..8 unused.
    Math::PointF keyPoints[13];
    int bbLeft = 0;
    int bbRight = 0;
    int bbTop = 0;
    int bbBottom = 0;
    AztecSubtype subtype = AztecNone;
    Rotation rotation = Rotation0;
    bool mirrored = false;
    int dataCodewords = 0;
    int codewordBits = 0;
    int totalCodewords = 0;
    int layers = 0;
    int symbolSize = 0;
    int skipBits = 0;

    int B() const { return codewordBits; }
    int C_w() const { return totalCodewords; }
    int C_b() const { return totalCodewords * codewordBits; }
    int K() const { return totalCodewords - dataCodewords; }
    int SS() const { return symbolSize; }
    int S_b() const { return skipBits; }
    int getL() const { return layers; }
    // Layer count and its geometry, from the compact tables when subtype is
    // compact and the full-range tables otherwise. A count outside the table
    // (1..4 compact, 1..32 full-range) raises std::out_of_range.
    void setL(int L);
    // Reference-grid lines crossing the symbol in each direction (0 compact).
    int refLines() const;

    static const int cwCountCompact[5];
    static const int cwBitsCompact[5];
    static const int ssCompact[5];
    static const int skipBitsCompact[5];
    static const int cwCountFull[33];
    static const int cwBitsFull[33];
    static const int ssFull[33];
    static const int skipBitsFull[33];
};

}  // namespace Barcode
}  // namespace AztecCore
