// SPDX-License-Identifier: Apache-2.0
// Reference grid: phase scores, best runs, the phase filters on a synthetic
// reference line, and the node lattices of compact and full-range symbols.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "core/record/BarCode.h"
#include "tests/barcode/SamplingFixture.h"

namespace {

using namespace sampling_test;
using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::AztecFullrange;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::GridStart;

std::vector<int> line(int n, int (*value)(int)) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = value(i);
    return v;
}

TEST(GridPhaseScore, CountsBrokenAlternationsAtTheBestPhase) {
    BarCodeReader e;
    struct Case {
        const char* name;
        std::vector<int> samples;
        int expected;
    };
    std::vector<int> oneFlip = line(81, [](int i) { return (i / 5) % 2 ? 255 : 0; });
    for (int i = 40; i < 45; ++i) oneFlip[static_cast<size_t>(i)] = 255 - oneFlip[static_cast<size_t>(i)];
    // a phase between two modules still finds four clean phases
    std::vector<int> shifted = line(81, [](int i) { return ((i + 2) / 5) % 2 ? 255 : 0; });
    const Case cases[] = {
        {"clean alternation", line(81, [](int i) { return (i / 5) % 2 ? 255 : 0; }), 0},
        {"flat line", line(81, [](int) { return 100; }), -1},
        {"contrast 10 each way", line(81, [](int i) { return i % 2 ? 140 : 120; }), -1},
        {"contrast 16 each way", line(81, [](int i) { return (i / 5) % 2 ? 146 : 114; }), 0},
        {"one module flipped", oneFlip, 1},
        {"shifted phase", shifted, 0},
        {"all light with one dark module", line(81, [](int i) { return i / 5 == 8 ? 0 : 255; }), 9},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        std::vector<int> s = c.samples;
        EXPECT_EQ(e.processPhaseFilter2(&s, 5), c.expected) << c.name;
    }
    std::vector<int> s = line(81, [](int i) { return (i / 5) % 2 ? 255 : 0; });
    EXPECT_EQ(e.processPhaseFilter2(&s, 0), -1);  // no period: no score, no endless loop
    EXPECT_EQ(e.processPhaseFilter2(nullptr, 5), -1);
    std::vector<int> huge{INT_MIN, INT_MAX, 0, INT_MAX};
    EXPECT_GE(e.processPhaseFilter2(&huge, 1), 0);  // extreme samples do not overflow
}

TEST(GridPhaseRun, BestRunOfCleanLines) {
    BarCodeReader e;
    struct Case {
        const char* name;
        std::vector<int> scores;
        int expected;
    };
    const Case cases[] = {
        {"one run of five", {9, 9, 9, 0, 0, 0, 0, 0, 9, 9}, 5},
        {"nothing scores: no shift", std::vector<int>(19, -1), 9},
        {"all equal: every weight 0, no shift", std::vector<int>(19, 4), 9},
        // a leading -1 must not seed the range (it would push the cut below every score)
        {"leading line without contrast", {-1, 3, 0, 0, 0, 0, 0, 3, 3}, 4},
        {"equal runs: the first is kept", {0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0}, 2},
        {"a run of about one module beats a wide one",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 1, 1, 1, 1, 9, 9, 9}, 13},
        {"run reaching the end", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0}, 17},
        {"single score", {0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> s = c.scores;
        EXPECT_EQ(e.analizePhaseFilter(&s, 5), c.expected) << c.name;
    }
    std::vector<int> s(19, 0);
    EXPECT_EQ(e.analizePhaseFilter(&s, 0), 9);
    EXPECT_EQ(e.analizePhaseFilter(nullptr, 5), 0);
}

// Frame of 400 x 400, 4 px per module, module (0, 0) centred at (200, 200).
const Affine lattice{200.0 + 2.0, 200.0 + 2.0, 4, 0, 0, 4};

// Light frame with a reference-like column at module x = 17 (modules
// alternating along y) between two data-like columns 16 and 18 (period 4), all
// in module rows -24 ... -8 except a light gap at rows -18 ... -14, so that the
// rows through y = -16 stay without contrast and only x is refined there.
bool structureDark(int mx, int my) {
    if (my < -24 || my > -8 || (my >= -18 && my <= -14)) return false;
    if (mx == 17) return my % 2 == 0;
    if (mx == 16 || mx == 18) return ((my + 100) / 2) % 2 == 0;
    return false;
}

void loadColumn(BarCodeReader& e, bool transposed = false) {
    loadFrame(e, 400, 400, [transposed](int x, int y) {
        const int mx = static_cast<int>(std::floor((x - 200) / 4.0));
        const int my = static_cast<int>(std::floor((y - 200) / 4.0));
        return (transposed ? structureDark(my, mx) : structureDark(mx, my)) ? 20 : 210;
    });
}

TEST(GridPhaseFilter, FindsTheAlternatingLineNearTheGuess) {
    BarCodeReader e;
    loadColumn(e);
    setAffine(e, lattice);
    EXPECT_DOUBLE_EQ(e.calcVPhaseFilter(16, -16), 17.0);
    EXPECT_DOUBLE_EQ(e.calcVPhaseFilter(17, -16), 17.0);
    EXPECT_DOUBLE_EQ(e.calcVPhaseFilter(18, -16), 17.0);
    // nothing alternates near x = 0, nor along the rows through y = -16: the guess stays
    EXPECT_DOUBLE_EQ(e.calcVPhaseFilter(0, -16), 0.0);
    EXPECT_DOUBLE_EQ(e.calcHPhaseFilter(16, -16), -16.0);

    // the same structure lying horizontally
    BarCodeReader t;
    loadColumn(t, true);
    setAffine(t, lattice);
    EXPECT_DOUBLE_EQ(t.calcHPhaseFilter(-16, 16), 17.0);
    EXPECT_DOUBLE_EQ(t.calcVPhaseFilter(-16, 16), -16.0);
}

BarCode fullRange(int layers, double cx, double cy) {
    BarCode r;
    r.subtype = AztecFullrange;
    r.setL(layers);
    r.keyPoints[0] = PointF(cx, cy);
    return r;
}

bool isUnset(const PointF& p) { return p.x == 0.0 && p.y == 0.0; }

TEST(GridNodes, CompactNodesThroughTheBullseyeMapping) {
    BarCodeReader e;
    loadFrame(e, 400, 400, [](int, int) { return 200; });
    const Affine m{200, 210, 3.5, 0.8, -0.6, 3.2};
    setAffine(e, Affine{});  // what the engine held before does not count
    BarCode r;
    r.subtype = AztecCompact;
    r.setL(2);
    r.moduleMapping = mappingOf(m);
    r.keyPoints[0] = PointF(201.25, 209.5);  // the found centre, not a mapped point
    ASSERT_TRUE(e.findReferenceGridCompact(&r));
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const PointF& g = r.gridPoints[i][j];
            if (i >= 9 && i <= 11 && j >= 9 && j <= 11) {
                const PointF want = (i == 10 && j == 10) ? r.keyPoints[0] : m.at(16 * (i - 10), 16 * (j - 10));
                EXPECT_NEAR(g.x, want.x, 1e-9) << i << "," << j;
                EXPECT_NEAR(g.y, want.y, 1e-9) << i << "," << j;
            } else {
                EXPECT_TRUE(isUnset(g)) << i << "," << j;
            }
        }
}

// On a frame without contrast the phase filters keep every guess, so the
// measured nodes lie exactly on the mapping and so must the extrapolated ones.
TEST(GridNodes, FullRangeLatticeAndRingOnAnAffineImage) {
    struct Case {
        int layers;
        int E;
    };
    const Case cases[] = {{5, 1}, {12, 2}, {27, 4}};
    for (const Case& c : cases) {
        BarCodeReader e;
        loadFrame(e, 640, 640, [](int, int) { return 128; });
        const Affine m{320, 316, 1.9, 0.35, -0.3, 2.05};
        BarCode r = fullRange(c.layers, m.at(0, 0).x, m.at(0, 0).y);  // the centre is a node too
        r.moduleMapping = mappingOf(m);
        ASSERT_EQ(r.refLines() / 2, c.E);
        ASSERT_TRUE(e.findReferenceGridFullrange(&r));
        int set = 0;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                const PointF& g = r.gridPoints[i][j];
                const bool inside = i >= 9 - c.E && i <= 11 + c.E && j >= 9 - c.E && j <= 11 + c.E;
                if (!inside) {
                    EXPECT_TRUE(isUnset(g)) << c.layers << ": " << i << "," << j;
                    continue;
                }
                ++set;
                if (i == 10 && j == 10) {
                    EXPECT_DOUBLE_EQ(g.x, m.at(0, 0).x);
                    continue;
                }
                const PointF want = m.at(16 * (i - 10), 16 * (j - 10));
                EXPECT_NEAR(g.x, want.x, 1e-6) << c.layers << ": " << i << "," << j;
                EXPECT_NEAR(g.y, want.y, 1e-6) << c.layers << ": " << i << "," << j;
            }
        EXPECT_EQ(set, (2 * c.E + 3) * (2 * c.E + 3)) << c.layers;
    }
}

TEST(GridNodes, SingleReferenceLineFillsAllNineNodesEitherWay) {
    BarCodeReader e;
    loadFrame(e, 400, 400, [](int, int) { return 128; });
    // perspective: the refit through four nodes must reproduce it exactly
    const PointF img[4] = {PointF(150, 140), PointF(262, 152), PointF(250, 258), PointF(140, 245)};
    const AztecCore::Math::Transformation bullseye = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-5, -5), PointF(5, -5), PointF(5, 5), PointF(-5, 5), img[0], img[1], img[2], img[3]);
    for (const GridStart start : {GridStart::DiagonalNodes, GridStart::AxisNodes}) {
        const int call = static_cast<int>(start);
        BarCode r = fullRange(3, 200, 200);
        r.moduleMapping = bullseye;
        r.gridStart = start;
        ASSERT_EQ(r.refLines(), 1);
        ASSERT_TRUE(e.findReferenceGridFullrange(&r));
        for (int i = 9; i <= 11; ++i)
            for (int j = 9; j <= 11; ++j) {
                if (i == 10 && j == 10) continue;
                PointF want;
                const PointF mp(16 * (i - 10), 16 * (j - 10));
                bullseye.transform(&mp, &want);
                EXPECT_NEAR(r.gridPoints[i][j].x, want.x, 1e-6) << call << ": " << i << "," << j;
                EXPECT_NEAR(r.gridPoints[i][j].y, want.y, 1e-6) << call << ": " << i << "," << j;
            }
        EXPECT_TRUE(isUnset(r.gridPoints[8][10]));
        EXPECT_TRUE(isUnset(r.gridPoints[12][12]));
    }
}

// The column at x = 17 moves only the node (16, -16). Starting from the
// diagonal nodes, that one moved among them, the refitted mapping bends and
// the node (0, -16) leaves its lattice position; starting from the axis
// nodes, none moved, (0, -16) stays. The record alone decides: each start
// gives the same nodes however often and in whatever order it runs.
TEST(GridNodes, TheRecordChoosesDiagonalOrAxisFirstNodes) {
    BarCodeReader e;
    loadColumn(e);
    const GridStart order[] = {GridStart::DiagonalNodes, GridStart::AxisNodes, GridStart::AxisNodes,
                               GridStart::DiagonalNodes};
    PointF first[2][2];
    for (int call = 0; call < 4; ++call) {
        const GridStart start = order[call];
        BarCode r = fullRange(5, lattice.at(0, 0).x, lattice.at(0, 0).y);
        r.moduleMapping = mappingOf(lattice);
        r.gridStart = start;
        ASSERT_TRUE(e.findReferenceGridFullrange(&r));
        EXPECT_NEAR(r.gridPoints[11][9].x, lattice.at(17, 0).x, 0.8) << call;
        const double moved = std::fabs(r.gridPoints[10][9].x - lattice.at(0, 0).x);
        if (start == GridStart::DiagonalNodes) {
            EXPECT_GT(moved, 0.1) << call;
        } else {
            EXPECT_LT(moved, 1e-6) << call;
        }
        const int s = static_cast<int>(start);
        if (call < 2) {
            first[s][0] = r.gridPoints[10][9];
            first[s][1] = r.gridPoints[8][12];
        } else {
            EXPECT_EQ(r.gridPoints[10][9].x, first[s][0].x) << call;
            EXPECT_EQ(r.gridPoints[10][9].y, first[s][0].y) << call;
            EXPECT_EQ(r.gridPoints[8][12].x, first[s][1].x) << call;
            EXPECT_EQ(r.gridPoints[8][12].y, first[s][1].y) << call;
        }
    }
}

TEST(GridNodes, CellExtrapolationStaysOnTheArray) {
    BarCodeReader e;
    BarCode r;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) r.gridPoints[i][j] = PointF(3.0 * i + 0.5 * j, 2.0 * j - 0.25 * i);
    e.findReferenceGridCell(&r, 10, 10, 2, 2);
    EXPECT_NEAR(r.gridPoints[12][12].x, 3.0 * 12 + 0.5 * 12, 1e-9);
    const PointF before = r.gridPoints[19][19];
    e.findReferenceGridCell(&r, 19, 19, 0, 0);   // cell leaves the array: ignored
    e.findReferenceGridCell(&r, 18, 18, 2, 2);
    e.findReferenceGridCell(&r, 0, 0, -1, -1);
    e.findReferenceGridCell(nullptr, 1, 1, 1, 1);
    EXPECT_EQ(r.gridPoints[19][19].x, before.x);
}

}  // namespace
