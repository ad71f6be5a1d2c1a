// SPDX-License-Identifier: Apache-2.0
// Reference grid: image positions of the nodes 16 modules apart around the
// bullseye. A compact symbol takes them from the bullseye mapping; a
// full-range symbol measures each crossing of its reference grid (ISO/IEC
// 24778, reference grid: lines of alternating modules every 16 modules) with
// two phase filters, then extrapolates one ring of nodes beyond the
// outermost lines.
//
//   gridPoints[i][j] is the node at module (16 (i - 10), 16 (j - 10)):
//
//        [9][9] ---- [10][9] ---- [11][9]
//          |            |            |
//        [9][10] --- [10][10] --- [11][10]      i along x, j along y
//          |          centre         |
//        [9][11] --- [10][11] --- [11][11]
#include "core/locate/BarCodeReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/common/Constants.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

// Finds the image positions of the grid nodes by mapping module coordinates through the current
// transform, optionally after shifting them onto the measured reference lines. For a shift, a
// phase filter samples 19 parallel lines around the node, processPhaseFilter2 counts how often
// each breaks the alternation, and analizePhaseFilter picks the middle of the best run. The
// full-range path places four nodes, refits the transform to them, measures the crossings through
// it and extrapolates the ring last. That order matters, since sampling and mapping share the one
// transform.
constexpr int cellModules = 16;
// 19 offsets in all, reaching 9 / 5 = 1.8 modules to either side; a line further off is not found.
constexpr int filterOffsets = 9;   // column (row) offsets on each side of the node, 0.2 modules apart
// 40 / 5 = 8 modules each way, 81 samples, so a line is followed halfway to the next nodes.
constexpr int filterHalfLine = 40; // samples on each side of the node along a line
constexpr int filterPeriod = 5;    // samples per module

bool gridIndex(int i) { return i >= 0 && i < 20; }

int clampInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

// Nothing is measured here: the eight neighbours are plain mappings of their module coordinates,
// while the centre is the key point itself.
bool BarCodeReader::findReferenceGridCompact(BarCode* record) {
    if (!record) return false;
    sampleThrough(record->moduleMapping, record->sampleOffset);
    auto& g = record->gridPoints;
    g[10][10] = record->keyPoints[0];
    findReferenceModule(0, -16, false, g[10][9]);
    findReferenceModule(0, 16, false, g[10][11]);
    findReferenceModule(-16, 0, false, g[9][10]);
    findReferenceModule(16, 0, false, g[11][10]);
    findReferenceModule(-16, -16, false, g[9][9]);
    findReferenceModule(16, -16, false, g[11][9]);
    findReferenceModule(16, 16, false, g[11][11]);
    findReferenceModule(-16, 16, false, g[9][11]);
    return true;
}

bool BarCodeReader::findReferenceGridFullrange(BarCode* record) {
    if (!record) return false;
    sampleThrough(record->moduleMapping, record->sampleOffset);
    const int L = record->refLines();
    const bool refine = L > 1;
    // at most 9 lines in a valid symbol; the clamp only keeps a bad record on the array
    const int E = std::min(std::max(L / 2, 0), 8);
    auto& g = record->gridPoints;
    g[10][10] = record->keyPoints[0];

    const bool diagonal = record->gridStart == GridStart::DiagonalNodes;
    if (diagonal) {
        findReferenceModule(-16, -16, refine, g[9][9]);
        findReferenceModule(16, -16, refine, g[11][9]);
        findReferenceModule(16, 16, refine, g[11][11]);
        findReferenceModule(-16, 16, refine, g[9][11]);
        // From here on the transform rests on nodes 32 modules apart, so the outer crossings are
        // searched from a better starting place. Both corner lists must run round in the same
        // order.
        setTransform(PointF(-16, -16), PointF(16, -16), PointF(16, 16), PointF(-16, 16), g[9][9],
                     g[11][9], g[11][11], g[9][11]);
    } else {
        findReferenceModule(0, -16, refine, g[10][9]);
        findReferenceModule(0, 16, refine, g[10][11]);
        findReferenceModule(-16, 0, refine, g[9][10]);
        findReferenceModule(16, 0, refine, g[11][10]);
        setTransform(PointF(0, -16), PointF(16, 0), PointF(0, 16), PointF(-16, 0), g[10][9], g[11][10],
                     g[10][11], g[9][10]);
    }

    if (E == 0) {
        // One reference line: no crossing beyond the centre to measure, so the
        // four nodes the first step left open come from the refitted mapping.
        if (diagonal) {
            findReferenceModule(0, -16, false, g[10][9]);
            findReferenceModule(0, 16, false, g[10][11]);
            findReferenceModule(-16, 0, false, g[9][10]);
            findReferenceModule(16, 0, false, g[11][10]);
        } else {
            findReferenceModule(-16, -16, false, g[9][9]);
            findReferenceModule(16, -16, false, g[11][9]);
            findReferenceModule(16, 16, false, g[11][11]);
            findReferenceModule(-16, 16, false, g[9][11]);
        }
        return true;
    }

    // a runs along y and b along x. The four nodes of the first step are measured again, now
    // through the refitted transform, which stays fixed during the loop.
    for (int a = -E; a <= E; ++a)
        for (int b = -E; b <= E; ++b) {
            if (a == 0 && b == 0) continue;
            findReferenceModule(cellModules * b, cellModules * a, refine, g[10 + b][10 + a]);
        }

    // First and last cell whose corners are all measured: E = 1 gives cells 9 and 10, hence nodes
    // 9 to 11, and leaves the ring at 8 and 12.
    const int lo = 10 - E, hi = 9 + E;
    for (int k = -E; k <= E - 1; ++k) {
        const int c = 10 + k;
        findReferenceGridCell(record, lo, c, -1, 0);
        findReferenceGridCell(record, hi, c, 2, 0);
        findReferenceGridCell(record, c, lo, 0, -1);
        findReferenceGridCell(record, c, hi, 0, 2);
    }
    // The loop stops one node short of the far end. With E = 1 these four calls add [8][11],
    // [8][12], [12][11] and [12][12].
    findReferenceGridCell(record, lo, hi, -1, 1);
    findReferenceGridCell(record, lo, hi, -1, 2);
    findReferenceGridCell(record, hi, hi, 2, 1);
    findReferenceGridCell(record, hi, hi, 2, 2);

    findReferenceGridCell(record, lo, lo, -1, -1);
    // Cell 10 + E lies beyond the measured nodes: its right-hand corners are ring nodes written by
    // the loop, so this call and the next must follow it. With E = 1 they give [11][8] and
    // [12][8].
    findReferenceGridCell(record, 10 + E, lo, 0, -1);
    findReferenceGridCell(record, 10 + E, lo, 1, -1);
    findReferenceGridCell(record, hi, hi, 1, 2);
    return true;
}

// With refine, the vertical filter corrects x and the horizontal one y; both start from the
// unshifted node, so neither result feeds the other.
void BarCodeReader::findReferenceModule(int x, int y, bool refine, PointF& result) {
    const PointF m = refine ? PointF(calcVPhaseFilter(x, y), calcHPhaseFilter(x, y)) : PointF(x, y);
    transform.transform(&m, &result);
}

// Extends the perspective mapping of cell (i, j) to the node di, dj cells from its first corner.
// An index off the array leaves the target node untouched.
void BarCodeReader::findReferenceGridCell(BarCode* record, int i, int j, int di, int dj) {
    if (!record || !gridIndex(i) || !gridIndex(j) || !gridIndex(i + 1) || !gridIndex(j + 1) ||
        !gridIndex(i + di) || !gridIndex(j + dj))
        return;
    auto& g = record->gridPoints;
    const Math::Transformation t = Math::LinearAlgebra::calc4PointsTransformation(
        PointF(0, 0), PointF(16, 0), PointF(16, 16), PointF(0, 16), g[i][j], g[i + 1][j],
        g[i + 1][j + 1], g[i][j + 1]);
    const PointF m(cellModules * di, cellModules * dj);
    t.transform(&m, &g[i + di][j + dj]);
}

// Slides a vertical line across the node and returns the x where it alternates best. Score index 9
// means no shift; index 11 gives x + 2 / 5 = x + 0.4.
double BarCodeReader::calcVPhaseFilter(int x, int y) {
    std::vector<int> samples(2 * filterHalfLine + 1);
    std::vector<int> scores(2 * filterOffsets + 1);
    for (int t = -filterOffsets; t <= filterOffsets; ++t) {
        const double sx = x + t / static_cast<double>(filterPeriod);
        for (int u = -filterHalfLine; u <= filterHalfLine; ++u)
            samples[static_cast<size_t>(u + filterHalfLine)] =
                static_cast<int>(getPixel(sx, y + u / static_cast<double>(filterPeriod)));
        scores[static_cast<size_t>(t + filterOffsets)] = processPhaseFilter2(&samples, filterPeriod);
    }
    const int c = analizePhaseFilter(&scores, filterPeriod);
    return x + (c - filterOffsets) / static_cast<double>(filterPeriod);
}

// The same search with the axes exchanged: rows are shifted in y and sampled along x.
double BarCodeReader::calcHPhaseFilter(int x, int y) {
    std::vector<int> samples(2 * filterHalfLine + 1);
    std::vector<int> scores(2 * filterOffsets + 1);
    for (int t = -filterOffsets; t <= filterOffsets; ++t) {
        const double sy = y + t / static_cast<double>(filterPeriod);
        for (int u = -filterHalfLine; u <= filterHalfLine; ++u)
            samples[static_cast<size_t>(u + filterHalfLine)] =
                static_cast<int>(getPixel(x + u / static_cast<double>(filterPeriod), sy));
        scores[static_cast<size_t>(t + filterOffsets)] = processPhaseFilter2(&samples, filterPeriod);
    }
    const int c = analizePhaseFilter(&scores, filterPeriod);
    return y + (c - filterOffsets) / static_cast<double>(filterPeriod);
}

// Returns the fewest breaks in the dark-light alternation over the starting phases, 0 for a
// perfect line, or -1 for too little contrast. The samples are overwritten with their distance
// from the midpoint.
int BarCodeReader::processPhaseFilter2(std::vector<int>* samples, int period) {
    if (!samples || period <= 0) return -1;
    std::vector<int>& s = *samples;
    const int n = static_cast<int>(s.size());
    int hi = 0, lo = 255;
    for (const int v : s) {
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    const int64_t mid = (static_cast<int64_t>(hi) + lo) / 2;
    if (hi - mid < Common::kReferenceLineContrast || mid - lo < Common::kReferenceLineContrast) return -1;
    // only the sign matters from here on
    for (int& v : s) v = clampInt(static_cast<int64_t>(v) - mid);

    int best = 999999999;
    // Samples one period apart fall on the same spot of successive modules; each q tries another
    // spot, as the module borders are not known.
    for (int q = 0; q < period && q < n; ++q) {
        // The first sample fixes the expected colours: dark, light, light, light is held against
        // dark, light, dark, light and counts one error.
        bool dark = s[static_cast<size_t>(q)] < 0;
        int errors = 0;
        for (int64_t k = static_cast<int64_t>(q) + period; k < n; k += period) {
            dark = !dark;
            if ((s[static_cast<size_t>(k)] < 0) != dark) ++errors;
        }
        best = std::min(best, errors);
    }
    return best;
}

// Returns the index of the chosen offset. The scores are overwritten with weights, where -1
// separates the runs.
int BarCodeReader::analizePhaseFilter(std::vector<int>* scores, int period) {
    if (!scores || scores->size() <= 1) return 0;
    std::vector<int>& s = *scores;
    const int n = static_cast<int>(s.size());
    const int middle = (n - 1) / 2;  // "no shift" when nothing stands out
    if (period <= 0) return middle;

    // lines without contrast (-1) take no part in the range
    bool seeded = false;
    int lo = 0, hi = 0;
    for (const int v : s) {
        if (v < 0) continue;
        if (!seeded) {
            lo = hi = v;
            seeded = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!seeded) return middle;
    // Keeps the best fifth of the range: scores from 2 to 12 give a cut of 4, so 2, 3 and 4 become
    // weights 10, 9 and 8.
    const int cut = lo + (hi - lo) / 5;
    for (int& v : s) v = (v < 0 || v > cut) ? -1 : hi - v;

    float bestScore = 0.0f;
    int bestPos = -1;
    int start = 0, length = 0;
    int64_t weight = 0;
    // A run scores its mean weight times how close its length is to one module: 5 offsets give
    // factor 1, 3 give 0.6 and 10 give 0.5.
    const auto closeRun = [&]() {
        if (length == 0) return;
        float ratio = static_cast<float>(length) / static_cast<float>(period);
        if (ratio > 1.0f) ratio = 1.0f / ratio;
        const float score = static_cast<float>(weight) / static_cast<float>(length) * ratio;
        // Strictly greater, so the earlier of two equal runs wins. If all scores are equal the
        // weights are 0, no run is taken and the middle is returned.
        if (score > bestScore) {
            bestScore = score;
            bestPos = start + length / 2;
        }
        length = 0;
        weight = 0;
    };
    for (int i = 0; i < n; ++i) {
        const int v = s[static_cast<size_t>(i)];
        if (v < 0) {
            closeRun();
            continue;
        }
        if (length == 0) start = i;
        ++length;
        weight += v;
    }
    // A run that reaches the last offset has no separator after it to close it.
    closeRun();
    return bestPos < 0 ? middle : bestPos;
}

}  // namespace Barcode
}  // namespace AztecCore
