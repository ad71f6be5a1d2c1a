// SPDX-License-Identifier: Apache-2.0
// The read entry point on symbols that only a pass after the first reads
// (light on dark, no quiet zone, blur, thermal print): a UTF-8 ECI payload,
// a GS1 payload and a structured-append part come back with their exact
// text, flags and corners, whichever pass read them and whatever crop or
// grid of its own it read them on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using namespace vorlix_test;

constexpr int kCells = 5;  // sub-cells per module of a dotted symbol

enum class Impairment { LightOnDark, NoQuietZone, Blur, Thermal };

const char* nameOf(Impairment i) {
    switch (i) {
        case Impairment::LightOnDark: return "light on dark";
        case Impairment::NoQuietZone: return "no quiet zone";
        case Impairment::Blur: return "blur";
        case Impairment::Thermal: return "thermal print";
    }
    return "?";
}

// The pass that reads each case (the first pass reads none of them).
const char* passFor(Impairment i) {
    switch (i) {
        case Impairment::LightOnDark: return "light-on-dark";
        case Impairment::NoQuietZone: return "second";
        case Impairment::Blur: return "blur";
        case Impairment::Thermal: return "thermal";
    }
    return "?";
}

struct Content {
    const char* what;
    AztecOptions options;
    std::string text;     // the text read() gives
    int eci = -1;         // the first segment's ECI
    bool gs1 = false;
    int saIndex = 0, saCount = 0;
    std::string saId;
};

std::vector<Content> contents() {
    std::vector<Content> out;
    Content eci;
    eci.what = "UTF-8 ECI";
    eci.text = "Grüße aus Köln — Straße 7";
    eci.options.segments = {{26, eci.text}};
    eci.options.unicode = true;
    eci.eci = 26;
    out.push_back(eci);
    Content gs1;
    gs1.what = "GS1";
    gs1.options.segments = {{0, "[01]09501101530003[17]260731[10]AB-123"}};
    gs1.options.gs1 = true;
    gs1.text = std::string("010950110153000317260731") + "10AB-123";
    gs1.gs1 = true;
    out.push_back(gs1);
    Content sa;
    sa.what = "structured append";
    sa.options.segments = {{0, "PART TWO OF THREE"}};
    sa.options.structIndex = 2;
    sa.options.structCount = 3;
    sa.options.structId = "LOT42";
    sa.text = "PART TWO OF THREE";
    sa.saIndex = 2;
    sa.saCount = 3;
    sa.saId = "LOT42";
    out.push_back(sa);
    return out;
}

// Each dark module a disc covering about 60 % of its kCells x kCells cell.
ModuleMatrix dots(const ModuleMatrix& m) {
    ModuleMatrix out;
    out.width = m.width * kCells;
    out.height = m.height * kCells;
    out.dark.assign(static_cast<size_t>(out.width) * out.height, 0);
    const double r2 = 0.6 * kCells * kCells / 3.14159265358979323846, mid = kCells / 2.0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.at(x, y)) continue;
            for (int v = 0; v < kCells; ++v)
                for (int u = 0; u < kCells; ++u) {
                    const double dx = u + 0.5 - mid, dy = v + 0.5 - mid;
                    if (dx * dx + dy * dy <= r2) out.set(x * kCells + u, y * kCells + v, true);
                }
        }
    return out;
}

struct Frame {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ModuleMatrix drawn;  // the matrix as drawn (dotted: kCells per module)
    RenderOptions o;
    double perModule = 1;  // drawn cells per module
};

Frame render(const ModuleMatrix& m, Impairment i) {
    Frame f;
    RenderOptions& o = f.o;
    f.drawn = m;
    switch (i) {
        case Impairment::LightOnDark:
            o.moduleSize = 5;
            o.offsetX = 37;
            o.offsetY = -23;
            o.dark = 220;
            o.light = 30;
            break;
        case Impairment::NoQuietZone:
            o.moduleSize = 6;
            o.width = o.height = static_cast<int>(m.width * o.moduleSize);
            break;
        case Impairment::Blur:
            o.moduleSize = 6;
            o.offsetY = 17;
            o.blurSigma = 0.5 * o.moduleSize;
            break;
        case Impairment::Thermal:
            f.drawn = dots(m);
            f.perModule = kCells;
            o.moduleSize = 6.0 / kCells;
            o.dark = 50;
            o.light = 225;
            o.blurSigma = 0.4;
            break;
    }
    f.pixels = renderFrame(f.drawn, o);
    f.width = o.width;
    f.height = o.height;
    if (i == Impairment::Thermal) {
        // the tint of security paper: thin darker lines, 7 px apart at 40 degrees
        const double pi = 3.14159265358979323846, nx = std::cos(40 * pi / 180), ny = std::sin(40 * pi / 180);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                uint8_t& p = f.pixels[static_cast<size_t>(y) * f.width + x];
                const double line = 0.5 + 0.5 * std::cos(2 * pi * (x * nx + y * ny) / 7.0);
                if (p > 128) p = static_cast<uint8_t>(std::lround(p - 30 * line * line));
            }
    }
    return f;
}

TEST(LaterPassContent, EciGs1AndStructuredAppendComeBackWithTextFlagsAndCorners) {
    auto reader = ZelBarcodeReader::create();
    for (const Content& c : contents()) {
        for (Impairment i : {Impairment::LightOnDark, Impairment::NoQuietZone, Impairment::Blur,
                             Impairment::Thermal}) {
            const std::string what = std::string(c.what) + ", " + nameOf(i);
            AztecOptions options = c.options;
            options.sizeOption = 8;  // full-range, 4 layers
            std::string error;
            const ModuleMatrix m = encodeAztecWith(options, &error);
            ASSERT_GT(m.width, 0) << what << ": " << error;
            const Frame f = render(m, i);
            AztecCore::Image::GrayBuf gray(f.pixels, f.width, f.height);
            // only a later pass reads it
            AztecCore::Barcode::ImageProcessor processor;
            processor.setReaderInitPass(true);
            std::string status;
            ASSERT_EQ(processor.readAztecCamera(&gray, status), 2) << what << ": " << status;
            ASSERT_NE(processor.getReading(), nullptr) << what;
            EXPECT_STREQ(processor.getReading()->pass, passFor(i)) << what;
            // with the data bits its pass corrected, which read() takes the content from
            EXPECT_FALSE(processor.getReading()->record.readBits.empty()) << what;
            ImageView view;
            view.data = f.pixels.data();
            view.size = f.pixels.size();
            view.width = f.width;
            view.height = f.height;
            view.rowStride = f.width;
            const ReadResult r = reader->read(view);
            ASSERT_EQ(r.status, ReadStatus::Read) << what;
            EXPECT_EQ(r.pass, passFor(i)) << what;
            EXPECT_EQ(r.text, c.text) << what;
            EXPECT_TRUE(r.textExact) << what;
            ASSERT_FALSE(r.eciSegments.empty()) << what;
            EXPECT_EQ(r.eciSegments.front().eci, c.eci) << what;
            EXPECT_EQ(r.gs1, c.gs1) << what;
            EXPECT_EQ(r.structuredAppend.index, c.saIndex) << what;
            EXPECT_EQ(r.structuredAppend.count, c.saCount) << what;
            EXPECT_EQ(r.structuredAppend.id, c.saId) << what;
            EXPECT_EQ(r.size, m.width) << what;
            ASSERT_TRUE(r.cornersKnown) << what;
            const double e = m.width / 2.0 * f.perModule;
            const double corner[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
            const double tolerance = f.o.moduleSize * f.perModule;  // one module
            for (int k = 0; k < 4; ++k) {
                double x = 0, y = 0;
                moduleToImage(f.drawn, f.o, corner[k][0], corner[k][1], x, y);
                EXPECT_NEAR(r.corners[static_cast<size_t>(k)].x, x, tolerance) << what << " corner " << k;
                EXPECT_NEAR(r.corners[static_cast<size_t>(k)].y, y, tolerance) << what << " corner " << k;
            }
        }
    }
}

}  // namespace
