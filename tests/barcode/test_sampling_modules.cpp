// SPDX-License-Identifier: Apache-2.0
// Module grid reading: the dark/light windows, the symbol crop, and whole
// bit grids sampled from rendered libzint symbols through a known mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "tests/barcode/SamplingFixture.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace sampling_test;
using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::AztecFullrange;
using AztecCore::Barcode::BarCode;

// A W x H module grid of `base` with the columns owned by the struct.
struct Grid {
    std::vector<std::unique_ptr<std::vector<unsigned int>>> columns;
    BarCodeReader::ModuleGrid view;
    Grid(int W, int H, unsigned int base) {
        for (int x = 0; x < W; ++x) {
            columns.emplace_back(new std::vector<unsigned int>(static_cast<size_t>(H), base));
            view.push_back(columns.back().get());
        }
    }
    unsigned int& at(int x, int y) { return (*columns[static_cast<size_t>(x)])[static_cast<size_t>(y)]; }
};

// A light module at (p, q) among modules of 100 makes (x, y) dark exactly
// when (p, q) lies in the window of (x, y).
bool inWindow(int W, int H, int x, int y, int p, int q) {
    BarCodeReader e;
    Grid g(W, H, 100);
    g.at(p, q) = 200;
    return e._isModuleDark(&g.view, x, y);
}

TEST(ModuleWindow, InteriorAndBorderWindows) {
    struct Case {
        int x, first, last;  // expected window columns first .. last (x itself excluded from probing)
    };
    const Case cases[] = {{1, 0, 6}, {0, 0, 6}, {31, 24, 30}, {30, 24, 30}, {16, 14, 17}, {2, 0, 3}, {29, 27, 30}};
    for (const Case& c : cases) {
        for (int p = 0; p < 32; ++p) {
            if (p == c.x) continue;
            const bool expected = p >= c.first && p <= c.last;
            EXPECT_EQ(inWindow(32, 32, c.x, 10, p, 10), expected) << "x " << c.x << " column " << p;
            EXPECT_EQ(inWindow(32, 32, 10, c.x, 10, p), expected) << "y " << c.x << " row " << p;
        }
    }
}

TEST(ModuleWindow, MidpointReadsLight) {
    BarCodeReader e;
    Grid g(32, 32, 150);
    g.at(10, 10) = 100;
    g.at(11, 11) = 200;
    EXPECT_TRUE(e._isModuleDark(&g.view, 10, 10));   // 100 < 150
    EXPECT_FALSE(e._isModuleDark(&g.view, 10, 11));  // 150 is the midpoint: light
    EXPECT_FALSE(e._isModuleDark(&g.view, 11, 11));
    Grid flat(32, 32, 77);
    for (int x = 0; x < 32; x += 5) EXPECT_FALSE(e._isModuleDark(&flat.view, x, x));
    // outside reads in the window: 999999999 + a gray value still fits 32 bits
    g.at(12, 10) = GrayBuf::outside;
    EXPECT_TRUE(e._isModuleDark(&g.view, 11, 10));
}

TEST(ModuleWindow, SmallGridsAndBadIndicesStayInBounds) {
    BarCodeReader e;
    Grid tiny(3, 2, 100);
    tiny.at(1, 0) = 200;  // the last column and row never join a window
    EXPECT_TRUE(e._isModuleDark(&tiny.view, 0, 0));
    tiny.at(1, 0) = 100;
    tiny.at(2, 1) = 200;
    EXPECT_FALSE(e._isModuleDark(&tiny.view, 0, 0));
    EXPECT_FALSE(e._isModuleDark(&tiny.view, 3, 0));
    EXPECT_FALSE(e._isModuleDark(&tiny.view, -1, 0));
    EXPECT_FALSE(e._isModuleDark(&tiny.view, 0, 2));
    EXPECT_FALSE(e._isModuleDark(nullptr, 0, 0));
    BarCodeReader::ModuleGrid empty;
    EXPECT_FALSE(e._isModuleDark(&empty, 0, 0));
}

BarCode withCorners(PointF centre, double half) {
    BarCode r;
    r.keyPoints[0] = centre;
    r.keyPoints[9] = PointF(centre.x - half, centre.y - half);
    r.keyPoints[10] = PointF(centre.x + half, centre.y - half);
    r.keyPoints[11] = PointF(centre.x + half, centre.y + half);
    r.keyPoints[12] = PointF(centre.x - half, centre.y + half);
    return r;
}

TEST(SymbolCrop, TenBullseyeSidesAroundTheCentre) {
    BarCodeReader e;
    loadFrame(e, 640, 480, [](int x, int y) { return (x * 7 + y * 3) & 0xff; });
    // corners of the light ring (-5..5) at 4 px per module
    BarCode r = withCorners(PointF(300.5, 250.25), 20);
    std::unique_ptr<GrayBuf> crop(e.getSymbolImage(&r));
    ASSERT_EQ(crop->getWidth(), 400);
    ASSERT_EQ(crop->getHeight(), 400);
    // starts at (100, 50): truncated centre minus 50 sides
    EXPECT_EQ(crop->get(0, 0), static_cast<unsigned int>((100 * 7 + 50 * 3) & 0xff));
    EXPECT_EQ(crop->get(399, 399), static_cast<unsigned int>((499 * 7 + 449 * 3) & 0xff));
    // rows past the frame's bottom read as light
    BarCode low = withCorners(PointF(300.5, 460.0), 20);
    crop.reset(e.getSymbolImage(&low));
    ASSERT_EQ(crop->getHeight(), 400);
    EXPECT_EQ(crop->get(10, 219), static_cast<unsigned int>((110 * 7 + 479 * 3) & 0xff));
    EXPECT_EQ(crop->get(10, 220), 255u);
}

TEST(SymbolCrop, UnusableCornersGiveAnEmptyImage) {
    BarCodeReader e;
    loadFrame(e, 64, 64, [](int, int) { return 9; });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double half;
        bool valid;
        int side;
    };
    const Case cases[] = {
        {"4000 wide", 200.0, true, 4000}, {"4010 wide", 200.5, false, 0}, {"not finite", nan, false, 0},
        {"infinite", inf, false, 0},      {"inverted", -3.0, false, 0},     {"huge", 1e300, false, 0},
    };
    for (const Case& c : cases) {
        BarCode r = withCorners(PointF(32, 32), c.half);
        if (c.valid) {
            // keep the height small so the case stays cheap
            r.keyPoints[12].y = r.keyPoints[9].y + 1.0;
            r.keyPoints[11].y = r.keyPoints[10].y + 1.0;
        }
        std::unique_ptr<GrayBuf> crop(e.getSymbolImage(&r));
        ASSERT_NE(crop, nullptr) << c.name;
        EXPECT_EQ(crop->isValid(), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(crop->getWidth(), c.side) << c.name;
        }
    }
    BarCode centreFar = withCorners(PointF(3e9, 32), 2);
    std::unique_ptr<GrayBuf> crop(e.getSymbolImage(&centreFar));
    EXPECT_FALSE(crop->isValid());
    crop.reset(e.getSymbolImage(nullptr));
    EXPECT_FALSE(crop->isValid());
}

// ---- whole bit grids from rendered symbols ---------------------------------

struct SymbolCase {
    const char* name;
    int sizeOption;  // zint: 1-4 compact, 5-36 full-range
    double moduleSize;
    double angle;
    double tilt;
    int width, height;
};

// Samples the symbol through the mapping of its true bullseye corners and
// compares every module with the matrix.
void expectGridMatches(const SymbolCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string payload;
    for (int i = 0; i < 12; ++i) payload.push_back(static_cast<char>('A' + rng() % 26));
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
    ASSERT_FALSE(m.empty()) << c.name;
    vorlix_test::RenderOptions o;
    o.width = c.width;
    o.height = c.height;
    o.moduleSize = c.moduleSize;
    o.angleDeg = c.angle;
    o.tiltX = c.tilt;
    o.tiltY = -c.tilt / 2;
    o.blurSigma = 0.5;
    o.noiseSigma = 4;
    o.seed = seed;
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);

    BarCodeReader e;
    loadFrame(e, c.width, c.height, std::vector<unsigned char>(frame.begin(), frame.end()));
    const bool compact = c.sizeOption <= 4;
    BarCode r;
    r.subtype = compact ? AztecCompact : AztecFullrange;
    r.setL(compact ? c.sizeOption : c.sizeOption - 4);
    ASSERT_EQ(r.SS(), m.width) << c.name;
    const auto image = [&](double u, double v) {
        double x, y;
        vorlix_test::moduleToImage(m, o, u, v, x, y);
        return PointF(x, y);
    };
    const double k = compact ? 3 : 5;
    r.keyPoints[0] = image(0, 0);
    r.keyPoints[9] = image(-k, -k);
    r.keyPoints[10] = image(k, -k);
    r.keyPoints[11] = image(k, k);
    r.keyPoints[12] = image(-k, k);
    r.moduleMapping = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-k, -k), PointF(k, -k), PointF(k, k), PointF(-k, k), r.keyPoints[9], r.keyPoints[10],
        r.keyPoints[11], r.keyPoints[12]);

    std::unique_ptr<BarCodeReader::BitGrid, void (*)(BarCodeReader::BitGrid*)> bits(
        e.readBitGrid(&r), [](BarCodeReader::BitGrid* g) {
            if (!g) return;
            for (auto* row : *g) delete row;
            delete g;
        });
    ASSERT_NE(bits, nullptr) << c.name;
    ASSERT_EQ(static_cast<int>(bits->size()), m.width);
    // A window of one colour only leaves the decision to noise (the codeword
    // correction repairs those), so only modules whose window holds both
    // colours must read right.
    const int side = compact ? 32 : 32 * ((r.refLines() - 1) / 2 + 1);
    const int off = (side - m.width) / 2 + 1;
    const auto window = [side](int i, int& lo, int& hi) {
        lo = i - 2, hi = i + 2;
        if (lo < 0) lo = 0, hi = 7;
        if (hi >= side) hi = side - 1, lo = hi - 7;
    };
    const auto darkAt = [&](int gx, int gy) {
        const int x = gx - off, y = gy - off;
        return x >= 0 && y >= 0 && x < m.width && y < m.height && m.at(x, y);
    };
    int wrong = 0, judged = 0;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) {
            int x0, x1, y0, y1, darks = 0, all = 0;
            window(x + off, x0, x1);
            window(y + off, y0, y1);
            for (int p = x0; p < x1; ++p)
                for (int q = y0; q < y1; ++q, ++all) darks += darkAt(p, q);
            if (darks == 0 || darks == all) continue;
            ++judged;
            if ((*(*bits)[static_cast<size_t>(x)])[static_cast<size_t>(y)] != m.at(x, y)) {
                ++wrong;
                ADD_FAILURE() << c.name << " module " << x << "," << y << " mean "
                              << e.moduleImage().get(x, y);
            }
        }
    EXPECT_EQ(wrong, 0) << c.name << " SEED=" << seed;
    EXPECT_GT(judged, m.width * m.height * 3 / 4) << c.name;
    EXPECT_EQ(e.moduleImage().getWidth(), m.width);
    // the symbol image holds the module means: a dark module is darker than a light one
    EXPECT_LT(e.moduleImage().get(m.width / 2, m.width / 2), 128u) << c.name;
}

TEST(ModuleGrid, RenderedSymbolsReadModuleForModule) {
    const SymbolCase cases[] = {
        {"compact 1 layer", 1, 6, 0, 0, 640, 480},
        {"compact 4 layers, turned", 4, 5, 20, 0, 640, 480},
        {"full-range 1 layer (one reference line)", 5, 5, 0, 8, 640, 480},
        {"full-range 4 layers (off 1)", 8, 5, -30, 0, 640, 480},
        {"full-range 5 layers (a 2)", 9, 4, 10, 10, 640, 480},
        {"full-range 12 layers, turned", 16, 4, 70, 5, 1280, 720},
        {"full-range 32 layers", 36, 4, 0, 0, 1280, 720},
    };
    uint32_t seed = 6001;
    for (const SymbolCase& c : cases) expectGridMatches(c, seed++);
}

TEST(ModuleGrid, BadRecordsGiveNoGrid) {
    BarCodeReader e;
    loadFrame(e, 64, 64, [](int, int) { return 200; });
    EXPECT_EQ(e.readBitGrid(nullptr), nullptr);
    EXPECT_EQ(e.readModules(nullptr), nullptr);
    BarCode r;  // no layers: side 0
    r.subtype = AztecCompact;
    EXPECT_EQ(e.readBitGrid(&r), nullptr);
    r.subtype = AztecFullrange;
    r.symbolSize = 400;  // larger than the cells read
    EXPECT_EQ(e.readBitGrid(&r), nullptr);
    // a cell call with indices off the node array or the module grid does nothing
    BarCodeReader::ModuleGrid none;
    e.readDataFromGridCell(&r, 19, 3, &none, 0, 0);
    e.readDataFromGridCell(&r, 3, 3, &none, 0, 0);
}

}  // namespace
