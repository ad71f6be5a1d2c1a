// SPDX-License-Identifier: Apache-2.0
// Scan-line flood fills and region labelling on hand-made four-level images.
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/BarCodeReader.h"
#include "core/locate/ScanLineFill.h"

using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::FillBox;
using AztecCore::Barcode::FillExtremes;
using AztecCore::Barcode::FillKind;
using AztecCore::Barcode::FillSeeds;
using AztecCore::Barcode::LevelImage;
using AztecCore::Barcode::RegionSums;
using AztecCore::Image::GrayBuf;

namespace {

// What a fill works on, as a stage hands it in.
struct FillState {
    LevelImage mono;
    FillBox box;
    RegionSums sums;
    FillExtremes extremes;
};

// A four-level image w x h of `v`, a window over the whole image, nothing added up.
void prepare(FillState& e, int w, int h, unsigned int v) {
    e.mono.setSize(w, h);
    e.mono.clear(v);
    e.box = FillBox{0, 0, w - 1, h - 1};
    e.sums = RegionSums();
}

// on the four-level image or a gray one
template <class Image>
void paint(Image& g, int x0, int y0, int x1, int y1, unsigned int v) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) g.set(x, y, v);
}

template <class Image>
int countValue(const Image& g, unsigned int v) {
    int n = 0;
    for (int y = 0; y < g.getHeight(); ++y)
        for (int x = 0; x < g.getWidth(); ++x) n += g.get(x, y) == v;
    return n;
}

enum class Variant { Dark, Light, Extreme };

struct VariantInfo {
    Variant variant;
    unsigned int region, surround, mark;
    const char* name;
};
const VariantInfo variants[] = {
    {Variant::Dark, 0, 255, 120, "dark"},
    {Variant::Light, 255, 0, 140, "light"},
    {Variant::Extreme, 170, 85, 150, "extreme"},
};

void fill(FillState& e, FillKind kind, int x, int y) {
    scanLineFill(e.mono, e.box, kind, x, y, e.sums, &e.extremes);
}

void fill(FillState& e, Variant v, int x, int y) {
    switch (v) {
        case Variant::Dark: fill(e, FillKind::Dark, x, y); break;
        case Variant::Light: fill(e, FillKind::Light, x, y); break;
        case Variant::Extreme:
            e.extremes.centre.set(x, y);
            e.extremes.limit = 1 << 30;
            fill(e, FillKind::Extremes, x, y);
            break;
    }
}

}  // namespace

TEST(LocationFill, SquareOfTheVariantsClass) {
    for (const VariantInfo& v : variants) {
        FillState e;
        prepare(e, 30, 20, v.surround);
        paint(e.mono, 10, 6, 14, 10, v.region);
        fill(e, v.variant, 12, 8);
        EXPECT_EQ(e.sums.count, 25) << v.name;
        EXPECT_DOUBLE_EQ(static_cast<double>(e.sums.sumX) / e.sums.count, 12.0) << v.name;
        EXPECT_DOUBLE_EQ(static_cast<double>(e.sums.sumY) / e.sums.count, 8.0) << v.name;
        EXPECT_EQ(countValue(e.mono, v.mark), 25) << v.name;
        EXPECT_EQ(countValue(e.mono, v.surround), 30 * 20 - 25) << v.name;

        // a second fill from the same pixel adds nothing
        fill(e, v.variant, 12, 8);
        EXPECT_EQ(e.sums.count, 25) << v.name;
        EXPECT_EQ(e.sums.sumX, 25 * 12) << v.name;
    }
}

TEST(LocationFill, RingFromAnyOfItsPixels) {
    // light square annulus x, y 5..25 with a dark hole 9..21, and a light
    // island in the hole that is not connected to it
    const int starts[][2] = {{5, 5}, {25, 25}, {15, 5}, {5, 20}, {24, 12}, {7, 23}};
    for (const auto& s : starts) {
        FillState e;
        prepare(e, 32, 32, 0);
        paint(e.mono, 5, 5, 25, 25, 255);
        paint(e.mono, 9, 9, 21, 21, 0);
        paint(e.mono, 14, 14, 16, 16, 255);
        fill(e, FillKind::Light, s[0], s[1]);
        EXPECT_EQ(e.sums.count, 21 * 21 - 13 * 13) << s[0] << "," << s[1];
        EXPECT_DOUBLE_EQ(static_cast<double>(e.sums.sumX) / e.sums.count, 15.0);
        EXPECT_DOUBLE_EQ(static_cast<double>(e.sums.sumY) / e.sums.count, 15.0);
        EXPECT_EQ(e.mono.get(15, 15), 255u) << "island filled";
    }
}

TEST(LocationFill, DiagonalNeighboursAreNotJoined) {
    for (const VariantInfo& v : variants) {
        FillState e;
        prepare(e, 20, 20, v.surround);
        paint(e.mono, 3, 3, 7, 7, v.region);
        paint(e.mono, 8, 8, 12, 12, v.region);    // touches (7, 7) at a corner
        paint(e.mono, 8, 0, 10, 2, v.region);     // touches (7, 3) at a corner
        paint(e.mono, 0, 8, 2, 12, v.region);     // touches (3, 7) at a corner
        fill(e, v.variant, 5, 5);
        EXPECT_EQ(e.sums.count, 25) << v.name;
        EXPECT_EQ(e.mono.get(8, 8), v.region) << v.name;
        EXPECT_EQ(e.mono.get(8, 2), v.region) << v.name;
        EXPECT_EQ(e.mono.get(2, 8), v.region) << v.name;
    }
}

TEST(LocationFill, WindowBordersAreNeverFilled) {
    FillState e;
    prepare(e, 40, 30, 255);
    e.box.left = 5;
    e.box.right = 30;
    e.box.top = 4;
    e.box.bottom = 20;
    fill(e, FillKind::Light, 10, 10);
    EXPECT_EQ(e.sums.count, (30 - 5 - 1) * (20 - 4 - 1));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool interior = x > 5 && x < 30 && y > 4 && y < 20;
            ASSERT_EQ(e.mono.get(x, y), interior ? 140u : 255u) << x << "," << y;
        }
    // seeds on or beyond the border are dropped
    std::queue<int> seedX, seedY;
    FillSeeds seeds{seedX, seedY};
    const int dropped[][2] = {{5, 10}, {30, 10}, {10, 4}, {10, 20}, {-3, 10}, {10, 99}};
    for (const auto& d : dropped) seeds.add(e.box, d[0], d[1]);
    EXPECT_TRUE(seedX.empty() && seedY.empty());
    seeds.add(e.box, 6, 5);
    EXPECT_EQ(seedX.size(), 1u);
    EXPECT_EQ(seedX.front(), 6);
    EXPECT_EQ(seedY.front(), 5);
}

TEST(LocationFill, WindowPastTheImageStopsAtItsEdge) {
    // The window reaches far beyond the image and the start lies outside it:
    // only the image's own pixels are filled and counted.
    FillState e;
    prepare(e, 50, 40, 255);
    e.box.left = -1000;
    e.box.top = -1000;
    e.box.right = 1 << 30;
    e.box.bottom = 1 << 30;
    fill(e, FillKind::Light, 1 << 29, 20);
    EXPECT_EQ(e.sums.count, 50 * 40);
    EXPECT_EQ(countValue(e.mono, 140), 50 * 40);
    // a start row outside the image fills nothing
    e.sums.count = 0;
    fill(e, FillKind::Dark, 10, -5);
    fill(e, FillKind::Light, 10, 40);
    EXPECT_EQ(e.sums.count, 0);
}

TEST(LocationFill, ExtremesAndBudgetOfTheTrackingFill) {
    // light ring x 10..50, y 20..60 around (30, 40), one pixel wide gap-free
    FillState e;
    prepare(e, 64, 80, 0);
    paint(e.mono, 10, 20, 50, 60, 255);
    paint(e.mono, 14, 24, 46, 56, 0);
    e.extremes.centre.set(30, 40);
    e.extremes.limit = 1 << 30;
    fill(e, FillKind::Extremes, 30, 22);
    EXPECT_EQ(e.sums.count, 41 * 41 - 33 * 33);
    const int expected[4][2] = {{50, 20}, {50, 60}, {10, 60}, {10, 20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.extremes.points[k].x, expected[k][0]) << "quadrant " << k;
        EXPECT_EQ(e.extremes.points[k].y, expected[k][1]) << "quadrant " << k;
        EXPECT_EQ(e.extremes.dist2[k], 20 * 20 + 20 * 20) << "quadrant " << k;
    }

    // The budget stops the fill after exactly `limit` pixels, within a run
    // or between runs; the extremes are reset by every fill.
    for (int limit : {1, 7, 41, 300}) {
        prepare(e, 64, 80, 0);
        paint(e.mono, 10, 20, 50, 60, 255);
        e.extremes.centre.set(30, 40);
        e.extremes.limit = limit;
        fill(e, FillKind::Extremes, 30, 40);
        EXPECT_EQ(e.sums.count, limit);
        EXPECT_EQ(countValue(e.mono, 150), limit);
        if (limit == 1) {
            EXPECT_EQ(e.extremes.points[3].x, 10);  // the run starts at its left end
            EXPECT_EQ(e.extremes.points[3].y, 40);
            EXPECT_EQ(e.extremes.dist2[0], 0);
            EXPECT_EQ(e.extremes.points[0].x, 0);
        }
    }
}

TEST(LocationFill, LargeLightWindowFillsWithoutRecursion) {
    FillState e;
    prepare(e, 4000, 4000, 255);
    fill(e, FillKind::Light, 2000, 2000);
    EXPECT_EQ(e.sums.count, 3998 * 3998);
    EXPECT_EQ(e.sums.sumX, int64_t{3998} * 3998 * 1999 + int64_t{3998} * 3998 / 2 * 1);
    // a maze-like comb: every second column light, joined by a top row
    prepare(e, 2001, 2001, 0);
    for (int x = 1; x < 2000; x += 2) paint(e.mono, x, 1, x, 1999, 255);
    paint(e.mono, 1, 1, 1999, 1, 255);
    fill(e, FillKind::Light, 1, 1999);
    EXPECT_EQ(e.sums.count, 1000 * 1999 + 999);
}

TEST(LocationLabels, FrameAroundASquareGivesTwoRegions) {
    auto src = std::make_shared<GrayBuf>();
    src->setSize(12, 10);
    src->clear(0);
    paint(*src, 3, 3, 8, 6, 200);
    auto labels = std::make_shared<GrayBuf>();
    BarCodeReader e;
    EXPECT_EQ(e.labelizeRegions(src, 0, 0, 11, 9, labels), 2);
    EXPECT_EQ(labels->getWidth(), 12);
    EXPECT_EQ(labels->get(0, 0), 1u);
    EXPECT_EQ(labels->get(11, 9), 1u);
    EXPECT_EQ(labels->get(5, 5), 2u);
    // empty window: 0, nothing written
    labels->set(1, 1, 99);
    EXPECT_EQ(e.labelizeRegions(src, 5, 0, 4, 9, labels), 0);
    EXPECT_EQ(labels->get(1, 1), 99u);
    EXPECT_EQ(e.labelizeRegions(nullptr, 0, 0, 4, 4, labels), 0);
    EXPECT_EQ(e.labelizeRegions(src, 0, 0, 4, 4, nullptr), 0);
}

// Reference: breadth-first component count with four-way connectivity.
int referenceLabels(const GrayBuf& g, std::vector<int>& comp) {
    const int w = g.getWidth(), h = g.getHeight();
    comp.assign(static_cast<size_t>(w) * h, 0);
    int n = 0;
    for (int s = 0; s < w * h; ++s) {
        if (comp[s]) continue;
        comp[s] = ++n;
        std::queue<int> q;
        q.push(s);
        while (!q.empty()) {
            const int i = q.front();
            q.pop();
            const int x = i % w, y = i / w;
            const bool dark = g.get(x, y) < 128;
            const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : nb) {
                if (p[0] < 0 || p[1] < 0 || p[0] >= w || p[1] >= h) continue;
                const int j = p[1] * w + p[0];
                if (!comp[j] && (g.get(p[0], p[1]) < 128) == dark) {
                    comp[j] = n;
                    q.push(j);
                }
            }
        }
    }
    return n;
}

TEST(LocationLabels, MatchesAReferenceOnRandomImages) {
    // Shapes like combs and spirals join label chains in every order; a
    // lost equivalence shows as a split region.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const int w = 6 + static_cast<int>(rng() % 20), h = 6 + static_cast<int>(rng() % 20);
        auto src = std::make_shared<GrayBuf>();
        src->setSize(w, h);
        const unsigned int p = 30 + rng() % 40;  // percent dark
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) src->set(x, y, rng() % 100 < p ? 10 : 240);
        std::vector<int> comp;
        const int n = referenceLabels(*src, comp);
        auto labels = std::make_shared<GrayBuf>();
        BarCodeReader e;
        ASSERT_EQ(e.labelizeRegions(src, 0, 0, w - 1, h - 1, labels), n) << "SEED=" << seed;
        if (n > 255) continue;
        // same region <=> same label
        std::vector<int> labelOf(static_cast<size_t>(n) + 1, -1);
        for (int i = 0; i < w * h; ++i) {
            const int l = static_cast<int>(labels->get(i % w, i / w));
            if (labelOf[comp[i]] < 0) labelOf[comp[i]] = l;
            ASSERT_EQ(labelOf[comp[i]], l) << "SEED=" << seed << " pixel " << i;
        }
        std::vector<bool> used(256, false);
        for (int c = 1; c <= n; ++c) {
            ASSERT_FALSE(used[labelOf[c]]) << "SEED=" << seed << " regions share label " << labelOf[c];
            used[labelOf[c]] = true;
        }
    }
}

TEST(LocationLabels, MoreThan255RegionsKeepTheirNumbers) {
    // a 40 x 40 checkerboard: every pixel is a region of its own
    auto src = std::make_shared<GrayBuf>();
    src->setSize(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) src->set(x, y, (x + y) % 2 ? 255 : 0);
    auto labels = std::make_shared<GrayBuf>();
    BarCodeReader e;
    EXPECT_EQ(e.labelizeRegions(src, 0, 0, 39, 39, labels), 1600);
    for (int i = 0; i < 1600; ++i)
        ASSERT_EQ(labels->get(i % 40, i / 40), static_cast<unsigned int>((i + 1) % 256)) << i;
}
