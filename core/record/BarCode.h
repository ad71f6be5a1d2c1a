// SPDX-License-Identifier: Apache-2.0
// Record of one symbol candidate: what the stages of one recognition attempt
// found (centre, bullseye corners and box, kind, orientation, layers with the
// geometry that follows, data codeword count, reference-grid nodes), what
// one stage hands to the next, and the geometry tables of ISO/IEC 24778
// indexed by the layer count.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/PointF.h"
#include "core/math/PointI.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {

enum AztecSubtype : int32_t { AztecNone = 0, AztecCompact = 1, AztecFullrange = 2 };
enum Rotation : int32_t { Rotation0 = 0, Rotation90 = 1, Rotation180 = 2, Rotation270 = 3 };
// The four nodes of a full-range reference grid measured first, through which
// the mapping is refitted before the lattice is measured.
enum class GridStart : int32_t { DiagonalNodes = 0, AxisNodes = 1 };

// The window of a corner search's ring fill as the fill used it (the marks
// lie inside it, bounds inclusive); `filled` is false when the search
// stopped before its fill.
struct FillWindow {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool filled = false;
};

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
    // dataCodewords is the mode message's count with its reader-initialisation
    // flag bit taken out (a data stage read it so); false as the mode
    // message is read.
    bool readerInit = false;
    int codewordBits = 0;
    int totalCodewords = 0;
    int layers = 0;
    int symbolSize = 0;
    int skipBits = 0;

    // ---- handed from one stage to the next --------------------------------
    // Centre finding: the thresholds (low, middle, high) of its binarization,
    // with which a caller can restore the four-level image after a fill.
    unsigned int centreThresholds[3] = {0, 128, 255};
    // Corner search: the window of its ring fill, whose marks the refinement
    // fits; with diagonal tracking also the farthest fill pixel of the
    // quadrants top, right, bottom, left and whether those four pass the
    // shape tests.
    FillWindow ringFill;
    Math::PointI diagonalCorners[4];
    bool diagonalCornersFound = false;
    // How the symbol is sampled: the module-to-image mapping of the bullseye
    // (module (0, 0) at the centre module, written by the ring reading), and
    // the offset added to both image coordinates before a pixel is read. The
    // grid and data stages sample through these, so they read the same
    // however often and in whatever order they run.
    Math::Transformation moduleMapping;
    double sampleOffset = 0.0;
    // Which four nodes a full-range grid search measures first (the caller's
    // choice; a retry may take the other four).
    GridStart gridStart = GridStart::DiagonalNodes;
    // Data stage: the module grid [x][y] its message was read from (empty
    // until a read succeeds), so that a pass reading a crop of its own hands
    // the grid on with the record.
    std::vector<std::vector<bool>> readGrid;
    // The corrected data bits of that read and the codewords it corrected
    // (0 where the symbol has no check codewords): the message content is
    // read from these, never by decoding the grid again.
    std::vector<bool> readBits;
    int readCorrections = 0;
    // Forgets the data read: a refused or failed read hands on nothing.
    void clearRead() {
        readGrid.clear();
        readBits.clear();
        readCorrections = 0;
    }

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
    // The positions moved by (dx, dy): from a crop into the frame it was cut
    // from, whose pixel (dx, dy) is the crop's (0, 0).
    void moveBy(int dx, int dy);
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
