// SPDX-License-Identifier: Apache-2.0
// Stages called again on the same record give the same output, in any order
// their inputs allow: the ring, the grid and the data stage of rendered
// compact and full-range symbols of several sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::GridStart;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;
using AztecCore::Math::Transformation;

using Bytes = std::unique_ptr<std::vector<unsigned char>>;

struct SymbolCase {
    const char* name;
    int sizeOption;  // zint: 1-4 compact, 5-36 full-range
    int letters;     // payload length that fits the size
    double moduleSize;
    double angle;
    int width, height;
};

const SymbolCase symbolCases[] = {
    {"compact 1 layer", 1, 6, 6, 0, 640, 480},
    {"compact 2 layers, turned", 2, 20, 6, 10, 640, 480},
    {"compact 4 layers, turned", 4, 20, 5, 25, 640, 480},
    {"full-range 1 layer (one reference line)", 5, 12, 5, 0, 640, 480},
    {"full-range 4 layers", 8, 20, 4, -20, 640, 480},
    {"full-range 5 layers (three reference lines)", 9, 20, 4, 10, 640, 480},
    {"full-range 12 layers", 16, 20, 4, 70, 1280, 720},
    {"full-range 32 layers", 36, 20, 4, 0, 1280, 720},
};

struct Rendered {
    std::string payload;
    std::unique_ptr<GrayBuf> frame;
};

Rendered render(const SymbolCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    Rendered out;
    for (int i = 0; i < c.letters; ++i) out.payload.push_back(static_cast<char>('A' + rng() % 26));
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(out.payload, c.sizeOption);
    if (m.empty()) return out;
    vorlix_test::RenderOptions o;
    o.width = c.width;
    o.height = c.height;
    o.moduleSize = c.moduleSize;
    o.angleDeg = c.angle;
    o.blurSigma = 0.5;
    o.noiseSigma = 4;
    o.seed = seed;
    const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
    out.frame = std::make_unique<GrayBuf>(std::vector<unsigned char>(pixels.begin(), pixels.end()), c.width,
                                          c.height);
    return out;
}

std::string text(const Bytes& b) { return b ? std::string(b->begin(), b->end()) : std::string("(none)"); }

bool sameMapping(const Transformation& a, const Transformation& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f && a.g == b.g &&
           a.h == b.h;
}

bool samePoints(const PointF* a, const PointF* b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Every field a stage writes or reads, compared exactly.
void expectSameRecord(const BarCode& a, const BarCode& b, const std::string& what) {
    EXPECT_TRUE(samePoints(a.keyPoints, b.keyPoints, 13)) << what << ": key points";
    EXPECT_TRUE(samePoints(&a.gridPoints[0][0], &b.gridPoints[0][0], 400)) << what << ": grid nodes";
    EXPECT_TRUE(sameMapping(a.moduleMapping, b.moduleMapping)) << what << ": module mapping";
    EXPECT_EQ(a.sampleOffset, b.sampleOffset) << what;
    EXPECT_EQ(a.subtype, b.subtype) << what;
    EXPECT_EQ(a.rotation, b.rotation) << what;
    EXPECT_EQ(a.mirrored, b.mirrored) << what;
    EXPECT_EQ(a.layers, b.layers) << what;
    EXPECT_EQ(a.dataCodewords, b.dataCodewords) << what;
    EXPECT_EQ(a.bbLeft, b.bbLeft) << what;
    EXPECT_EQ(a.bbBottom, b.bbBottom) << what;
}

// The first pass, or the second where the first misses (compact symbols
// whose full-range search accepts a leaked fill).
bool locate(BarCodeReader& e, BarCode* r) { return e.readBullsEye(r) || e.readBullsEyeSecondPass(r); }

bool findGrid(BarCodeReader& e, BarCode* r) {
    return r->subtype == AztecCompact ? e.findReferenceGridCompact(r) : e.findReferenceGridFullrange(r);
}

TEST(StageRepeats, RingGridAndDataStagesTwiceOnOneRecord) {
    uint32_t seed = 14001;
    for (const SymbolCase& c : symbolCases) {
        const std::string what = std::string(c.name) + " SEED=" + std::to_string(seed);
        const Rendered s = render(c, seed++);
        ASSERT_TRUE(s.frame) << what;
        BarCodeReader e;
        e.setGray(s.frame.get());
        BarCode r;
        ASSERT_TRUE(locate(e, &r)) << what;
        const BarCode afterRing = r;

        // data stage twice: the second call must not start from the first one's mapping
        const Bytes first(e.readModules(&r));
        const BarCode afterData = r;
        const Bytes second(e.readModules(&r));
        EXPECT_EQ(text(first), s.payload) << what;
        EXPECT_EQ(text(second), s.payload) << what;
        expectSameRecord(r, afterData, what + ", data stage again");

        // grid stage twice, after the data stage has sampled every cell
        BarCode grid = afterRing;
        ASSERT_TRUE(findGrid(e, &grid)) << what;
        EXPECT_TRUE(samePoints(&grid.gridPoints[0][0], &afterData.gridPoints[0][0], 400)) << what;
        ASSERT_TRUE(findGrid(e, &grid)) << what;
        EXPECT_TRUE(samePoints(&grid.gridPoints[0][0], &afterData.gridPoints[0][0], 400)) << what;

        // ring stage twice, now after the grid and the data stage
        BarCode ring = afterRing;
        const bool ringFirst = e.readBullsEyeData(&ring, 1.0);
        const BarCode ringOnce = ring;
        EXPECT_EQ(e.readBullsEyeData(&ring, 1.0), ringFirst) << what;
        expectSameRecord(ring, ringOnce, what + ", ring stage again");
        if (ringFirst) {
            expectSameRecord(ring, afterRing, what + ", ring stage after the data stage");
        }

        // and the data stage on a record that only went through the ring stage again
        const Bytes third(e.readModules(&ring));
        if (ringFirst) {
            EXPECT_EQ(text(third), s.payload) << what;
        }
    }
}

// The full-range grid from its axis nodes: as repeatable as from the
// diagonal ones, and on these clean symbols just as readable.
TEST(StageRepeats, AxisFirstNodesTwiceOnOneRecord) {
    uint32_t seed = 14101;
    for (const SymbolCase& c : symbolCases) {
        if (c.sizeOption <= 4) continue;
        const std::string what = std::string(c.name) + " SEED=" + std::to_string(seed);
        const Rendered s = render(c, seed++);
        ASSERT_TRUE(s.frame) << what;
        BarCodeReader e;
        e.setGray(s.frame.get());
        BarCode r;
        ASSERT_TRUE(locate(e, &r)) << what;
        r.gridStart = GridStart::AxisNodes;
        const Bytes first(e.readModules(&r));
        const BarCode once = r;
        const Bytes second(e.readModules(&r));
        EXPECT_EQ(text(first), s.payload) << what;
        EXPECT_EQ(text(second), text(first)) << what;
        expectSameRecord(r, once, what);
    }
}

}  // namespace
