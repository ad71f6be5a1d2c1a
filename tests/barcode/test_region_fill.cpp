// SPDX-License-Identifier: Apache-2.0
// The word-wise region fill against the scan-line fill it stands in for:
// on the same four-level image, box and start, both reach the same cells
// (sums and marks), whatever the pattern, the box's width in words or its
// place on the image.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/RegionFill.h"
#include "core/locate/ScanLineFill.h"

using AztecCore::Barcode::FillBox;
using AztecCore::Barcode::FillKind;
using AztecCore::Barcode::fillRegion;
using AztecCore::Barcode::LevelImage;
using AztecCore::Barcode::RegionSums;

namespace {

using Pattern = std::function<unsigned int(int x, int y, std::mt19937& rng)>;

struct Case {
    const char* name;
    int width, height;
    int left, top, right, bottom;  // the box, half-open
    int x, y;                      // the start
    Pattern level;
};

unsigned int noise(std::mt19937& rng, double lightShare) {
    static const unsigned int levels[] = {0, 85, 170, 255};
    const bool light = std::uniform_real_distribution<double>(0, 1)(rng) < lightShare;
    return levels[(light ? 2 : 0) + (rng() & 1)];
}

Pattern saltAndPepper(double lightShare) {
    return [lightShare](int, int, std::mt19937& rng) { return noise(rng, lightShare); };
}

// light corridors 3 px wide, joined alternately at the top and the bottom:
// the region turns back at every corridor
unsigned int serpentine(int x, int y, std::mt19937&) {
    const int corridor = x / 4, inCorridor = x % 4;
    if (inCorridor < 3) return 255;
    const bool openAtTop = corridor % 2 == 0;
    return (openAtTop ? y < 3 : y > 196) ? 255 : 0;
}

// the same turned a quarter: the region runs along rows and turns at their ends
unsigned int serpentineRows(int x, int y, std::mt19937& rng) { return serpentine(y, x, rng); }

// square rings 5 px wide around (70, 60)
unsigned int rings(int x, int y, std::mt19937&) {
    const int k = std::max(std::abs(x - 70), std::abs(y - 60)) / 5;
    return k % 2 == 0 ? 0 : 255;
}

// cells that touch only at corners belong to different regions
unsigned int checkerboard(int x, int y, std::mt19937&) { return (x + y) % 2 == 0 ? 255 : 0; }

unsigned int uniformLight(int, int, std::mt19937&) { return 170; }

const Case cases[] = {
    {"noise 50 %", 300, 200, 10, 5, 290, 190, 150, 100, saltAndPepper(0.5)},
    {"noise 60 % (near percolation)", 300, 200, 10, 5, 290, 190, 150, 100, saltAndPepper(0.6)},
    {"noise 75 %", 300, 200, 10, 5, 290, 190, 150, 100, saltAndPepper(0.75)},
    {"noise 30 %, dark start", 300, 200, 1, 1, 299, 199, 33, 17, saltAndPepper(0.3)},
    {"box of one word", 64, 40, 0, 0, 64, 40, 31, 20, saltAndPepper(0.7)},
    {"box one cell past a word", 70, 40, 3, 2, 68, 39, 64, 20, saltAndPepper(0.7)},
    {"box one cell short of a word", 80, 40, 1, 0, 64, 40, 62, 39, saltAndPepper(0.7)},
    {"box of one column", 20, 50, 7, 1, 8, 49, 7, 25, saltAndPepper(0.9)},
    {"box of one row", 200, 20, 1, 9, 199, 10, 100, 9, saltAndPepper(0.9)},
    {"one uniform row, start at its right end", 200, 3, 0, 1, 200, 2, 199, 1, uniformLight},
    {"serpentine by columns", 203, 200, 1, 0, 202, 200, 1, 100, serpentine},
    {"serpentine by rows", 200, 203, 0, 1, 200, 202, 100, 1, serpentineRows},
    {"rings, light start", 150, 130, 1, 1, 149, 129, 70, 53, rings},
    {"rings, dark start", 150, 130, 1, 1, 149, 129, 70, 60, rings},
    {"checkerboard", 130, 70, 1, 1, 129, 69, 64, 33, checkerboard},
    {"uniform, box at the image's far edges", 257, 130, 1, 1, 257, 130, 256, 129, uniformLight},
};

std::shared_ptr<LevelImage> image(const Case& c, unsigned int seed) {
    std::mt19937 rng(seed);
    auto g = std::make_shared<LevelImage>();
    g->setSize(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) g->set(x, y, c.level(x, y, rng));
    return g;
}

}  // namespace

TEST(RegionFill, ReachesWhatTheScanLineFillReaches) {
    for (const Case& c : cases)
        for (unsigned int seed = 1; seed <= 3; ++seed) {
            const std::string label = std::string(c.name) + " seed " + std::to_string(seed);
            // the scan-line fill keeps to the inside of its window's border
            const std::shared_ptr<LevelImage> referenceMono = image(c, seed);
            const FillBox window{c.left - 1, c.top - 1, c.right, c.bottom};
            RegionSums reference;
            const bool dark = referenceMono->get(c.x, c.y) < 128;
            scanLineFill(*referenceMono, window, dark ? FillKind::Dark : FillKind::Light, c.x, c.y, reference);

            const std::shared_ptr<LevelImage> mono = image(c, seed);
            const RegionSums s = fillRegion(*mono, c.left, c.top, c.right, c.bottom, c.x, c.y, dark ? 120 : 140);
            ASSERT_GT(reference.count, 0) << label;
            EXPECT_EQ(s.count, reference.count) << label;
            EXPECT_EQ(s.sumX, reference.sumX) << label;
            EXPECT_EQ(s.sumY, reference.sumY) << label;
            int differing = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) differing += mono->get(x, y) != referenceMono->get(x, y);
            EXPECT_EQ(differing, 0) << label << ": cells marked differently";
        }
}

TEST(RegionFill, SerpentineIsReachedToItsEnd) {
    // the corridors of the serpentine form one region: every light cell
    const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                  [](const Case& k) { return std::string(k.name) == "serpentine by columns"; });
    const std::shared_ptr<LevelImage> mono = image(c, 1);
    int light = 0;
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) light += mono->get(x, y) >= 128;
    const RegionSums s = fillRegion(*mono, c.left, c.top, c.right, c.bottom, c.x, c.y, 140);
    EXPECT_EQ(s.count, light);
    EXPECT_EQ(mono->get(c.right - 2, c.bottom - 1), 140u);
}
