// SPDX-License-Identifier: Apache-2.0
// Thresholds, the four-level image and the centre search of the engine.
#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/BarCodeReader.h"
#include "core/locate/CentreMemo.h"

using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;
using AztecCore::Math::PointI;

namespace {

std::shared_ptr<GrayBuf> uniform(int w, int h, unsigned int v) {
    auto g = std::make_shared<GrayBuf>();
    g->setSize(w, h);
    g->clear(v);
    return g;
}

// A gray image of the four-level image's values.
std::shared_ptr<GrayBuf> asGray(const AztecCore::Barcode::LevelImage& levels) {
    auto g = uniform(levels.getWidth(), levels.getHeight(), 0);
    for (int y = 0; y < levels.getHeight(); ++y)
        for (int x = 0; x < levels.getWidth(); ++x) g->set(x, y, levels.get(x, y));
    return g;
}

int countValue(const AztecCore::Barcode::LevelImage& levels, unsigned int v) {
    int n = 0;
    for (int y = 0; y < levels.getHeight(); ++y)
        for (int x = 0; x < levels.getWidth(); ++x) n += levels.get(x, y) == v;
    return n;
}

// pixels a centre fill marked (dark or light)
int fillMarks(const AztecCore::Barcode::LevelImage& levels) { return countValue(levels, 120) + countValue(levels, 140); }

// An engine whose frame copy is `frame`.
void load(BarCodeReader& engine, const std::shared_ptr<GrayBuf>& frame) { engine.setGray(frame.get()); }

}  // namespace

TEST(LocationThresholds, FromTheWindowExtremes) {
    struct Case {
        unsigned int lo, hi, low, middle, high;
    } cases[] = {
        {200, 200, 200, 200, 200},
        {0, 255, 63, 127, 159},   // high from low: five eighths, not three quarters
        {10, 11, 10, 10, 10},
        {30, 220, 77, 125, 148},
    };
    for (const Case& c : cases) {
        auto g = uniform(50, 40, c.hi);
        g->set(20, 20, c.lo);
        BarCodeReader engine;
        load(engine, g);
        unsigned int low = 1, middle = 2, high = 3;
        engine.calcMonoParamsSimple(g, 10, 10, 30, 30, low, middle, high);
        EXPECT_EQ(low, c.low) << c.lo << ".." << c.hi;
        EXPECT_EQ(middle, c.middle) << c.lo << ".." << c.hi;
        EXPECT_EQ(high, c.high) << c.lo << ".." << c.hi;
    }
}

TEST(LocationThresholds, WindowIsClampedOrEmpty) {
    auto g = uniform(640, 480, 100);
    for (int y = 0; y < 480; ++y) {
        g->set(0, y, 7);      // first column
        g->set(638, y, 0);    // next to last column
        g->set(639, y, 42);   // last column
    }
    BarCodeReader engine;
    load(engine, g);
    unsigned int low = 0, middle = 0, high = 0;
    engine.calcMonoParamsSimple(g, -5, 10, 2, 20, low, middle, high);
    EXPECT_EQ(middle, (100u + 7u) / 2);
    engine.calcMonoParamsSimple(g, 700, 10, 800, 20, low, middle, high);
    EXPECT_EQ(low, 42u);
    EXPECT_EQ(middle, 42u);
    EXPECT_EQ(high, 42u);
    // empty after clamping: the outputs keep what the caller put in
    low = 1, middle = 2, high = 3;
    engine.calcMonoParamsSimple(g, 30, 10, 20, 20, low, middle, high);
    engine.calcMonoParamsSimple(g, 10, 30, 20, 20, low, middle, high);
    EXPECT_EQ(low, 1u);
    EXPECT_EQ(middle, 2u);
    EXPECT_EQ(high, 3u);
}

TEST(LocationMono, FourLevelsSplitAtTheMiddleThreshold) {
    const unsigned int values[] = {0, 62, 63, 126, 127, 158, 159, 255};
    const unsigned int expected[] = {0, 0, 85, 85, 170, 170, 255, 255};
    auto g = uniform(9, 2, 0);  // x1 = 8 is not written
    for (int i = 0; i < 8; ++i) g->set(i, 0, values[i]);
    BarCodeReader engine;
    load(engine, g);
    engine.calcMono(g, 0, 0, 8, 1, 63, 127, 159);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(engine.levels()->get(i, 0), expected[i]) << "gray " << values[i];
        EXPECT_EQ(engine._isDark(i, 0), expected[i] < 128) << "gray " << values[i];
    }
}

TEST(LocationMono, WindowIsHalfOpenAndEarlierContentStays) {
    auto g = uniform(40, 30, 200);
    BarCodeReader engine;
    load(engine, g);
    engine.calcMono(g, 10, 5, 20, 15, 100, 100, 100);
    ASSERT_TRUE(engine.levels());
    EXPECT_EQ(engine.levels()->getWidth(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
            ASSERT_EQ(engine.levels()->get(x, y), inside ? 255u : 0u) << x << "," << y;
        }
    // a second window keeps the first one's pixels outside it
    engine.calcMono(g, 15, 0, 30, 3, 250, 250, 250);
    EXPECT_EQ(engine.levels()->get(10, 5), 255u);
    EXPECT_EQ(engine.levels()->get(19, 14), 255u);
    EXPECT_EQ(engine.levels()->get(15, 0), 0u);   // 200 < 250
    EXPECT_EQ(engine.levels()->get(30, 0), 0u);   // column x1 not written
    // empty windows write nothing (with these thresholds every pixel written turns light)
    engine.calcMono(g, 6, 5, 4, 8, 0, 0, 0);
    engine.calcMono(g, 5, 6, 7, 4, 0, 0, 0);
    for (int y = 4; y <= 8; ++y)
        for (int x = 4; x <= 7; ++x) EXPECT_EQ(engine.levels()->get(x, y), 0u) << x << "," << y;
}

TEST(LocationMono, DarkTestOnMarksAndOutside) {
    BarCodeReader engine;
    EXPECT_FALSE(engine._isDark(0, 0));  // no image yet
    auto g = uniform(4, 4, 0);
    load(engine, g);
    engine.calcMono(g, 0, 0, 3, 3, 10, 10, 10);
    EXPECT_TRUE(engine._isDark(0, 0));
    EXPECT_FALSE(engine._isDark(-1, 0));
    EXPECT_FALSE(engine._isDark(4, 0));
    EXPECT_FALSE(engine._isDark(0, INT_MIN));
    // the marks keep their pixels' class (the engine's fills leave them: see
    // the centre tests below for 120 and 140)
    AztecCore::Barcode::LevelImage marks;
    marks.setSize(4, 4);
    marks.clear(0);
    marks.set(1, 1, 120);
    marks.set(1, 2, 140);
    marks.set(2, 2, 150);
    EXPECT_TRUE(marks.dark(1, 1));
    EXPECT_FALSE(marks.dark(1, 2));
    EXPECT_FALSE(marks.dark(2, 2));
}

TEST(LocationCentre, UniformFrameFillsTheWindowInterior) {
    BarCodeReader engine;
    load(engine, uniform(640, 480, 128));
    BarCode record;
    const PointF c = engine.findSymbolCenter(&record, PointI(320, 240));
    // the window x 241..399, y 161..319: the fill covers its interior, 157 x 157
    EXPECT_EQ(countValue(*engine.levels(), 140), 157 * 157);
    EXPECT_FALSE(engine._isDark(242, 162));  // a light mark is light
    EXPECT_DOUBLE_EQ(c.x, 320.0);
    EXPECT_DOUBLE_EQ(c.y, 240.0);
    // binarized x 241..398, y 161..318; the fill covers the interior only
    EXPECT_EQ(engine.levels()->get(241, 161), 255u);
    EXPECT_EQ(engine.levels()->get(242, 162), 140u);
    EXPECT_EQ(engine.levels()->get(398, 318), 140u);
    EXPECT_EQ(engine.levels()->get(398, 161), 255u);
    EXPECT_EQ(engine.levels()->get(399, 240), 0u);
    EXPECT_EQ(engine.levels()->get(320, 319), 0u);
}

TEST(LocationCentre, ThresholdWindowIsASixteenthOfTheArea) {
    // A 150 pixel turns light only when a 0 inside the threshold window
    // (x 301..339, y 221..259) lowers the thresholds.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{301, 221, true}, {339, 259, true}, {300, 240, false}, {320, 260, false}};
    for (const Case& c : cases) {
        auto g = uniform(640, 480, 200);
        g->set(c.x, c.y, 0);
        g->set(330, 300, 150);
        BarCodeReader engine;
        load(engine, g);
        BarCode record;
        engine.findSymbolCenter(&record, PointI(320, 240));
        EXPECT_EQ(engine._isDark(330, 300), !c.inside) << c.x << "," << c.y;
    }
}

TEST(LocationCentre, CentroidOfTheRegionUnderTheStart) {
    // dark 21 x 21 square centred on (320, 240) in a light frame
    auto g = uniform(640, 480, 220);
    for (int y = 230; y <= 250; ++y)
        for (int x = 310; x <= 330; ++x) g->set(x, y, 30);
    BarCodeReader engine;
    load(engine, g);
    BarCode record;
    PointF c = engine.findSymbolCenter(&record, PointI(315, 245));
    EXPECT_EQ(countValue(*engine.levels(), 120), 21 * 21);
    EXPECT_TRUE(engine._isDark(320, 240));  // a dark mark is dark
    EXPECT_DOUBLE_EQ(c.x, 320.0);
    EXPECT_DOUBLE_EQ(c.y, 240.0);

    // a start point near the left edge clips the window to x 0..89: column 0
    // binarized but not filled, 88 filled, 89 (the window's right bound) never written
    c = engine.findSymbolCenter(&record, PointI(10, 240));
    EXPECT_EQ(engine.levels()->get(0, 240), 255u);
    EXPECT_EQ(engine.levels()->get(1, 240), 140u);
    EXPECT_EQ(engine.levels()->get(88, 240), 140u);
    EXPECT_EQ(engine.levels()->get(89, 240), 0u);

    // the label variant takes the centroid of the start pixel's label
    engine.findSymbolCenter(&record, PointI(320, 240));
    EXPECT_EQ(engine.labelizeRegions(asGray(*engine.levels()), 241, 161, 398, 318, engine.labelImage()), 2);
    c = engine.findSymbolCenter_noff(&record, PointI(312, 232));
    EXPECT_DOUBLE_EQ(c.x, 320.0);
    EXPECT_DOUBLE_EQ(c.y, 240.0);
}

TEST(LocationCentre, EmptyMissingOrFarOffInput) {
    BarCodeReader engine;
    BarCode record;
    PointF c = engine.findSymbolCenter(&record, PointI(0, 0));  // no frame yet
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    engine.setGray(nullptr);
    c = engine.findSymbolCenter(&record, PointI(0, 0));
    EXPECT_EQ(c.x, 0.0);
    EXPECT_FALSE(engine.findBullsEyeCorners(&record, true));

    load(engine, uniform(64, 48, 90));
    // start points far outside the frame: no fill, no hang, no overflow
    const PointI starts[] = {{INT_MAX, 5}, {INT_MIN, INT_MIN}, {-1, -1}, {64, 20}};
    for (const PointI& p : starts) {
        c = engine.findSymbolCenter(&record, p);
        EXPECT_EQ(c.x, -1.0) << p.toString();
        EXPECT_EQ(c.y, -1.0) << p.toString();
        record.keyPoints[0] = PointF(p.x, p.y);
        EXPECT_FALSE(engine.findBullsEyeCorners(&record, true)) << p.toString();
        c = engine.findSymbolCenter_noff(&record, p);  // must not crash
    }
}

TEST(LocationCentre, CandidateListHoldsOneRecordAtTheFrameCentre) {
    BarCodeReader engine;
    load(engine, uniform(641, 480, 0));
    std::unique_ptr<std::vector<BarCode*>> list(engine.findBarcodeSimple());
    ASSERT_EQ(list->size(), 1u);
    std::unique_ptr<BarCode> record((*list)[0]);
    EXPECT_DOUBLE_EQ(record->keyPoints[0].x, 320.5);
    EXPECT_DOUBLE_EQ(record->keyPoints[0].y, 240.0);
    EXPECT_EQ(record->subtype, AztecCore::Barcode::AztecNone);
}

// A centre memo changes nothing the stages see: start points tried again,
// with other windows in between, give the centre, the thresholds and the
// classes of the four-level image that the fill gives; a start on the
// window's last row or column (where the fill reads cells the binarization
// leaves alone) is always filled.
TEST(LocationCentre, MemoGivesWhatTheFillGives) {
    auto g = uniform(640, 480, 0);
    uint32_t state = 12345;
    for (int by = 0; by < 480; by += 8)
        for (int bx = 0; bx < 640; bx += 8) {
            state = state * 1664525u + 1013904223u;
            const unsigned int v = state >> 24;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) g->set(x, y, v);
        }
    struct Start {
        int x, y, divisor;
    };
    const Start starts[] = {{320, 240, 6}, {296, 216, 6}, {320, 240, 3}, {344, 264, 6}, {296, 216, 6},
                            {320, 240, 6}, {639, 479, 6}, {320, 240, 3}, {639, 479, 6}, {344, 264, 6}};
    BarCodeReader plain, memoized;
    load(plain, g);
    load(memoized, g);
    AztecCore::Barcode::CentreMemo memo;
    for (size_t i = 0; i < sizeof starts / sizeof starts[0]; ++i) {
        const Start& s = starts[i];
        BarCode a, b;
        // a fresh engine shows what this start's fill marks, if it fills at all
        AztecCore::Barcode::CentreMemo known = memo;
        BarCodeReader probe, fresh;
        load(probe, g);
        load(fresh, g);
        BarCode p, q;
        probe.findSymbolCenter(&p, PointI(s.x, s.y), s.divisor, &known);
        fresh.findSymbolCenter(&q, PointI(s.x, s.y), s.divisor);
        const PointF ca = plain.findSymbolCenter(&a, PointI(s.x, s.y), s.divisor);
        const PointF cb = memoized.findSymbolCenter(&b, PointI(s.x, s.y), s.divisor, &memo);
        EXPECT_EQ(ca.x, cb.x) << "start " << i;
        EXPECT_EQ(ca.y, cb.y) << "start " << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a.centreThresholds[k], b.centreThresholds[k]) << "start " << i;
        int classes = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) classes += plain._isDark(x, y) != memoized._isDark(x, y);
        EXPECT_EQ(classes, 0) << "start " << i;
        const bool again = i >= 4 && !(s.x == 639 && s.y == 479);
        const int probeMarks = fillMarks(*probe.levels()), freshMarks = fillMarks(*fresh.levels());
        ASSERT_GT(freshMarks, 0) << "start " << i;
        if (again) EXPECT_EQ(probeMarks, 0) << "start " << i << " was not taken from the memo";
        else EXPECT_EQ(probeMarks, freshMarks) << "start " << i;
    }
}
