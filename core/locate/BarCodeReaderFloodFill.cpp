// SPDX-License-Identifier: Apache-2.0
// The engine's own fills: the scan-line fills of ScanLineFill.h over the
// engine's four-level image, window, accumulators and seed queues. The
// stages call the fills with values of their own; these keep the engine's
// fill operations whole.
#include "core/locate/BarCodeReader.h"

#include "core/locate/ScanLineFill.h"

namespace AztecCore {
namespace Barcode {

// Runs the shared scan-line fill on the reader's own fields, so that sums, count, extremes and
// seed queues carry over from one step to the next. An _inter method does a single step from one
// point; the full fills do a first step and then work through the queued seeds. The sums and the
// count are not reset here, so a fill adds to what the fields already hold.
FillBox BarCodeReader::_window() const { return FillBox{roiLeft, roiTop, roiRight, roiBottom}; }

// Loads the fields into the structs fillRun works on and stores the results back; without a
// four-level image nothing changes.
void BarCodeReader::_fillStep(FillKind kind, int x, int y) {
    if (!mono) return;
    RegionSums sums{fillSumX, fillSumY, fillCount};
    FillExtremes extremes;
    extremes.limit = fillLimit;
    extremes.centre.set(fillCentreX, fillCentreY);
    for (int k = 0; k < 4; ++k) {
        extremes.points[k] = extremePoints[k];
        extremes.dist2[k] = extremeDist2[k];
    }
    fillRun(*mono, _window(), kind, x, y, sums, FillSeeds{seedX, seedY}, &extremes);
    fillSumX = sums.sumX;
    fillSumY = sums.sumY;
    fillCount = sums.count;
    for (int k = 0; k < 4; ++k) {
        extremePoints[k] = extremes.points[k];
        extremeDist2[k] = extremes.dist2[k];
    }
}

void BarCodeReader::floodFillFastAddSeed(int x, int y) { FillSeeds{seedX, seedY}.add(_window(), x, y); }

void BarCodeReader::floodFillFastDark_inter(int x, int y) { _fillStep(FillKind::Dark, x, y); }

void BarCodeReader::floodFillFastLight_inter(int x, int y) { _fillStep(FillKind::Light, x, y); }

void BarCodeReader::floodFillFastLightMM_inter(int x, int y) { _fillStep(FillKind::Extremes, x, y); }

void BarCodeReader::floodFillFastDark(int x, int y) {
    floodFillFastDark_inter(x, y);
    while (!seedX.empty()) {
        // seedX and seedY are parallel queues whose fronts form one point, so they must be popped
        // together.
        floodFillFastDark_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

void BarCodeReader::floodFillFastLight(int x, int y) {
    floodFillFastLight_inter(x, y);
    while (!seedX.empty()) {
        floodFillFastLight_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

void BarCodeReader::floodFillFastLightMM(int x, int y) {
    for (int k = 0; k < 4; ++k) {
        extremeDist2[k] = 0;
        extremePoints[k].set(0, 0);
    }
    floodFillFastLightMM_inter(x, y);
    // The limit is tested between steps, so the loop can end with seeds still queued.
    while (!seedX.empty() && fillCount < fillLimit) {
        floodFillFastLightMM_inter(seedX.front(), seedY.front());
        seedX.pop();
        seedY.pop();
    }
}

}  // namespace Barcode
}  // namespace AztecCore
