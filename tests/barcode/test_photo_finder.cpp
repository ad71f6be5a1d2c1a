// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/locate/BarCodeFinder.h"
#include "core/locate/Position.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

using AztecCore::Barcode::BarCodeFinder;
using AztecCore::Barcode::Position;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointI;

namespace {

// The finder hands the map back through the pointer argument, and the caller has to free it, so it
// is wrapped at once.
std::unique_ptr<GrayBuf> averageOf(BarCodeFinder& f, GrayBuf& img) {
    GrayBuf* out = nullptr;
    f.average(&img, out);
    return std::unique_ptr<GrayBuf>(out);
}

// The width is widened before the multiplication, so the pixel count is computed as size_t. Values
// are cut to one byte, so v has to be within 0 to 255.
GrayBuf filled(int w, int h, unsigned int v) {
    return GrayBuf(std::vector<unsigned char>(static_cast<size_t>(w) * h, static_cast<unsigned char>(v)), w, h);
}

}  // namespace

TEST(BarCodeFinder, BlockMapOfFullAndPartialBlocks) {
    // 130 x 70: 3 x 2 cells; full blocks (0,0) and (1,0)
    GrayBuf img = filled(130, 70, 200);
    img.set(5, 5, 8);  // block (0,0): min 8, sum >> 12 = 199 -> (8 + 7 * 199) >> 3 = 175
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x) img.set(x, y, x < 96 ? 0 : 100);  // min 0, mean 50 -> 43
    // These dark pixels are a probe: measured on its own, cell (0, 1) would have a minimum of 0,
    // and the 175 expected below would not come out.
    for (int y = 64; y < 70; ++y) img.set(3, y, 0);  // partial row: copied, never measured
    BarCodeFinder f;
    auto t = averageOf(f, img);
    ASSERT_EQ(t->getWidth(), 3);
    ASSERT_EQ(t->getHeight(), 2);
    EXPECT_EQ(t->get(0, 0), 175u);
    EXPECT_EQ(t->get(1, 0), 43u);
    EXPECT_EQ(t->get(2, 0), 43u);  // partial column copies its left neighbour
    EXPECT_EQ(t->get(0, 1), 175u); // partial row copies the cell above
    EXPECT_EQ(t->get(2, 1), 43u);  // bottom right: the full block above-left

    // The pixel is compared with the value of its own cell, and equality counts as light. In cell
    // (0, 0) the 8 is below 175 and turns 0, while its neighbour of 200 turns 255.
    std::unique_ptr<GrayBuf> binary(f.threshold(&img, t.get()));
    EXPECT_EQ(binary->get(5, 5), 0u);
    EXPECT_EQ(binary->get(6, 5), 255u);
    EXPECT_EQ(binary->get(70, 0), 0u);
    EXPECT_EQ(binary->get(100, 0), 255u);  // 100 >= 43
    EXPECT_EQ(binary->get(129, 69), 255u);
    EXPECT_THROW(f.threshold(&img, nullptr), std::invalid_argument);
}

// The one dark pixel sets the minimum to 0, so the expected cell value depends on the mean alone,
// and the mean depends on how many pixels are counted.
TEST(BarCodeFinder, NarrowImagesMeasureTheirOwnPartialBlocks) {
    // no full block to copy from: each cell uses the pixels its block holds
    for (auto size : {std::pair<int, int>{10, 100}, {100, 10}, {1, 1}, {63, 63}}) {
        GrayBuf img = filled(size.first, size.second, 160);
        img.set(0, 0, 0);
        BarCodeFinder f;
        auto t = averageOf(f, img);
        ASSERT_EQ(t->getWidth(), (size.first + 63) / 64);
        ASSERT_EQ(t->getHeight(), (size.second + 63) / 64);
        // The block is clipped to the image. For 10 x 100 that is 10 * 64 = 640 pixels, the mean
        // is 160 * 639 / 640 = 159 and the cell (7 * 159) >> 3 = 139. Dividing by a full block's
        // 4096 pixels would give a mean of 24. For 1 x 1 the only pixel is the dark one, so the
        // cell is 0.
        const long long n = std::min(size.first, 64) * 1LL * std::min(size.second, 64);
        const unsigned int mean = static_cast<unsigned int>((160 * (n - 1)) / n);
        EXPECT_EQ(t->get(0, 0), (0 + 7 * mean) >> 3) << size.first << "x" << size.second;
        std::unique_ptr<std::vector<PointI>> points(f.find(&img));
        EXPECT_LE(points->size(), 5u);
    }
    GrayBuf empty;
    BarCodeFinder f;
    // An image without pixels gives an invalid map, and the search below still returns a list, an
    // empty one, instead of null.
    EXPECT_FALSE(averageOf(f, empty)->isValid());
    std::unique_ptr<std::vector<PointI>> none(f.find(&empty));
    EXPECT_TRUE(none->empty());
}

TEST(BarCodeFinder, IsolationOfADarkDot) {
    // down pass: 0 1 0 on the dot row, then the returning counter 2 is
    // limited back to 0; the up pass adds another 1 on the dot row
    GrayBuf img = filled(3, 3, 255);
    img.set(1, 1, 0);
    BarCodeFinder f;
    // The dot's count of 2 has to arrive as 255, so the map holds scaled values and not the raw
    // counts.
    std::unique_ptr<GrayBuf> iso(f.isolationMap(&img));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(iso->get(x, y), x == 1 && y == 1 ? 255u : 0u) << x << "," << y;
}

TEST(BarCodeFinder, IsolationPeaksInsideNestedRings) {
    // concentric square rings of 3 px around (60, 60) in a light field
    GrayBuf img = filled(121, 121, 255);
    for (int y = 0; y < 121; ++y)
        for (int x = 0; x < 121; ++x) {
            // The larger of the two axis distances makes the rings square. Dividing by 3 numbers
            // the bands and the even ones are dark: distances 0-2, 6-8, 12-14, 18-20 and 24-26.
            // From 27 outwards the field is light.
            const int d = std::max(std::abs(x - 60), std::abs(y - 60));
            if (d < 30 && (d / 3) % 2 == 0) img.set(x, y, 0);
        }
    BarCodeFinder f;
    std::unique_ptr<GrayBuf> iso(f.isolationMap(&img));
    unsigned int best = 0;
    PointI at;
    for (int y = 0; y < 121; ++y)
        for (int x = 0; x < 121; ++x)
            if (iso->get(x, y) > best) {
                best = iso->get(x, y);
                at = PointI(x, y);
            }
    EXPECT_EQ(best, 255u);
    // The tolerance of 3 px is the width of one ring.
    EXPECT_LE(std::abs(at.x - 60), 3) << at.toString();
    EXPECT_LE(std::abs(at.y - 60), 3) << at.toString();
    EXPECT_EQ(iso->get(2, 2), 0u);
}

TEST(BarCodeFinder, LocalMaximaAreTheFiveBestCellsOfAtLeast128) {
    BarCodeFinder f;
    GrayBuf small = filled(7, 100, 255);
    std::unique_ptr<std::vector<PointI>> none(f.findLocalSuppremum(&small));
    EXPECT_TRUE(none->empty());  // fewer than 8 columns: no cells
    GrayBuf low = filled(100, 7, 255);
    none.reset(f.findLocalSuppremum(&low));
    EXPECT_TRUE(none->empty());

    // 80 x 80: cells of 10 x 10; values placed in seven cells
    GrayBuf iso = filled(80, 80, 0);
    // Six of the seven values reach the threshold of 128, one more than the list may hold. The 127
    // is too low, and the 128 is high enough but loses its place to 255, 250, 200, 180 and 129.
    struct Peak {
        int x, y;
        unsigned int v;
    };
    const Peak peaks[] = {{5, 5, 200},  {15, 5, 127}, {25, 25, 250}, {35, 72, 128},
                          {55, 55, 129}, {75, 5, 180}, {65, 35, 255}};
    for (const Peak& p : peaks) iso.set(p.x, p.y, p.v);
    iso.set(26, 25, 250);  // equal later value in the same cell: the first one counts
    std::unique_ptr<std::vector<PointI>> points(f.findLocalSuppremum(&iso));
    // The order is by falling value, not by position in the image, so the vectors are compared
    // element by element.
    const std::vector<std::string> expected{"(65,35)", "(25,25)", "(5,5)", "(75,5)", "(55,55)"};
    std::vector<std::string> got;
    for (const PointI& p : *points) got.push_back(p.toString());
    EXPECT_EQ(got, expected);

    EXPECT_TRUE(Position::sortFunction(Position(PointI(), 9), Position(PointI(), 8)));
    // Equal values have to compare as false: std::sort requires a strict ordering, and a
    // comparison that accepts equality is undefined behaviour there.
    EXPECT_FALSE(Position::sortFunction(Position(PointI(), 8), Position(PointI(), 8)));
}

TEST(BarCodeFinder, FindsAnOffCentreBullseye) {
    struct Case {
        std::string payload;
        int size;
        double module, dx, dy;
    };
    const Case cases[] = {
        {"Off centre compact", 2, 4.0, -180.0, -120.0},
        {"A full-range symbol far from the middle of the frame", 8, 3.0, 200.0, 130.0},
        {"12345", 1, 6.0, 230.0, -150.0},
    };
    for (const Case& c : cases) {
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(c.payload, c.size);
        ASSERT_FALSE(m.empty()) << c.payload;
        vorlix_test::RenderOptions o;
        o.moduleSize = c.module;
        o.offsetX = c.dx;
        o.offsetY = c.dy;
        o.supersample = 2;
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        GrayBuf img(frame, o.width, o.height);
        BarCodeFinder f;
        std::unique_ptr<std::vector<PointI>> points(f.find(&img));
        ASSERT_LE(points->size(), 5u);
        double cx, cy;
        // The expected centre is computed with the same options as the render, so it follows the
        // offsets.
        vorlix_test::moduleToImage(m, o, 0.5, 0.5, cx, cy);  // middle of the central module
        bool near = false;
        std::string list;
        for (const PointI& p : *points) {
            list += p.toString() + " ";
            // One candidate near the bullseye is enough; the others may lie anywhere. The limit
            // grows with the module size: 10 px at 4 px per module, 15 px at 6.
            near = near || std::hypot(p.x - cx, p.y - cy) <= 2.5 * c.module;
        }
        EXPECT_TRUE(near) << c.payload << ": centre (" << cx << "," << cy << "), points " << list;
    }
}
