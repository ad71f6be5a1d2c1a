// SPDX-License-Identifier: Apache-2.0
// The annotated image shows the symbol where it is: a zint symbol is
// rendered, read, and the outline must lie on its known corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#ifndef VORLIX_NO_PNG
#include <png.h>
#endif

#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"
#include "tools/annotate/Annotation.h"
#include "tools/annotate/PngWrite.h"

namespace {

using namespace VorlixScan::Annotate;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ReadStatus;

// Allows a difference of one level in each channel, so 254 matches 255 but 253 does not; p must
// point at three readable bytes.
bool near(const Colour& c, const unsigned char* p) {
    for (size_t k = 0; k < 3; ++k)
        if (std::abs(int(c[k]) - int(p[k])) > 1) return false;
    return true;
}

// Pixels are stored row by row, three bytes each: on a canvas 64 wide, (30, 40) starts at byte 3 *
// (40 * 64 + 30) = 7770. The coordinates are not checked, so callers must stay inside the image.
const unsigned char* at(const Canvas& c, int x, int y) {
    return &c.rgb()[3 * (static_cast<size_t>(y) * static_cast<size_t>(c.width()) + static_cast<size_t>(x))];
}

// The options and the matrix are kept with the pixels because moduleToImage needs both to work out
// where the corners were drawn.
struct Rendered {
    std::vector<uint8_t> pixels;
    vorlix_test::RenderOptions o;
    vorlix_test::ModuleMatrix m;
};

Rendered render(const std::string& payload, double angle) {
    Rendered r;
    r.m = vorlix_test::encodeAztec(payload, 0);
    r.o.moduleSize = 6;
    r.o.angleDeg = angle;
    r.o.offsetX = 30;
    r.pixels = vorlix_test::renderFrame(r.m, r.o);
    return r;
}

TEST(Annotation, OutlineLiesOnTheCornersOfARoundTrip) {
    // One upright and one turned symbol, so that the corners are also checked where the edges do
    // not run along pixel rows.
    for (double angle : {0.0, 17.0}) {
        SCOPED_TRACE(angle);
        const Rendered f = render("Annotated ticket 42", angle);
        ASSERT_FALSE(f.m.empty());
        const std::vector<unsigned char> gray(f.pixels.begin(), f.pixels.end());
        const ReadResult r = ZELBarcodeReader::ZelBarcodeReader::create()->read(
            {gray.data(), gray.size(), f.o.width, f.o.height, f.o.width});
        // These two stop the test at once, since the corners compared below mean nothing without a
        // successful read.
        ASSERT_EQ(r.status, ReadStatus::Read);
        ASSERT_TRUE(r.cornersKnown);
        Canvas canvas(f.o.width, f.o.height, 1, gray);
        annotate(canvas, {r});
        // the symbol's true outer corners, from the renderer's own mapping
        const double half = f.m.width / 2.0;
        // Module coordinates have their origin at the symbol's centre, so a symbol 15 modules wide
        // has its outer corners at -7.5 and 7.5; an integer division would lose the half module.
        const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (const auto& c : corners) {
            double x = 0, y = 0;
            vorlix_test::moduleToImage(f.m, f.o, c[0], c[1], x, y);
            // a corner marker covers a few pixels around the corner the read found
            bool marked = false;
            // One matching pixel among the 25 around the rounded corner is enough, which tolerates
            // an offset of two pixels, a third of the 6 pixel module.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const unsigned char* p = at(canvas, int(std::lround(x)) + dx, int(std::lround(y)) + dy);
                    marked |= near(kReadColour, p) || near({255, 0, 255}, p);
                }
            EXPECT_TRUE(marked) << "no marker near the corner at " << x << "," << y;
        }
        // far from the symbol the image is as it was
        EXPECT_EQ(at(canvas, 5, f.o.height - 5)[0], gray[static_cast<size_t>(f.o.height - 5) * f.o.width + 5]);
        EXPECT_EQ(r.pass, "first");  // a clean frame: the specified search reads it
        // With one layer and no corrections the text is "read compact, 1 layer, 0 corrected
        // (first)"; the payload must therefore stay short enough for a compact symbol.
        EXPECT_EQ(label(r), "read compact, " + std::to_string(r.layers) + (r.layers == 1 ? " layer" : " layers") +
                                ", " + std::to_string(r.correctedCodewords) + " corrected (first)");
    }
}

TEST(Annotation, UnreadableSymbolsInTheirOwnColourAndFarCornersClipped) {
    Canvas canvas(64, 48, 3, std::vector<unsigned char>(64 * 48 * 3, 128));
    ReadResult seen;
    seen.status = ReadStatus::NotReadable;
    seen.kind = ZELBarcodeReader::SymbolKind::FullRange;
    seen.size = 19;
    seen.cornersKnown = true;
    seen.corners = {{{10, 10}, {50, 10}, {50, 40}, {10, 40}}};
    ReadResult far = seen;
    // Converting NaN or a double beyond the range of int to an integer is undefined in C++, so
    // such corners have to be dealt with before they become pixel indices.
    far.corners = {{{-1e12, 5}, {1e300, 5}, {NAN, 30}, {20, 1e9}}};
    annotate(canvas, {seen});
    // Halfway along the edge from (50, 40) to (10, 40), away from the corners, so this checks the
    // line and not a corner marker.
    EXPECT_TRUE(near(kUnreadableColour, at(canvas, 30, 40)));  // the bottom edge
    EXPECT_TRUE(near(kUnreadableColour, at(canvas, 50, 25)));  // the right edge
    // corners far outside or not numbers are drawn as far as they show, and
    // never read or write outside the image
    Canvas other(64, 48, 3, std::vector<unsigned char>(64 * 48 * 3, 128));
    annotate(other, {far});
    EXPECT_EQ(other.rgb().size(), 64u * 48u * 3u);
    // rfind with position 0 tests for a prefix; the remainder of the label is left open.
    EXPECT_EQ(label(seen).rfind("seen, not readable: full-range", 0), 0u);
    // The 200 bytes fit 10 x 10 x 2 exactly, so it is the channel count that is refused; the next
    // canvas is one byte short of its 100.
    EXPECT_TRUE(Canvas(10, 10, 2, std::vector<unsigned char>(200)).empty());
    EXPECT_TRUE(Canvas(10, 10, 1, std::vector<unsigned char>(99)).empty());
}

TEST(Annotation, PngRoundTripAndBadPaths) {
#ifdef VORLIX_NO_PNG
    EXPECT_FALSE(canWritePng());
    std::string why;
    EXPECT_FALSE(writePng("x.png", Canvas(1, 1, 1, {0}), why));
    EXPECT_NE(why.find("libpng"), std::string::npos) << why;
#else
    ASSERT_TRUE(canWritePng());
    std::vector<unsigned char> rgb(7 * 5 * 3);
    // The factor 7 is odd, so all 105 values stay distinct modulo 256 and any swapped channel,
    // pixel or row shows up in the comparison.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7);
    const Canvas canvas(7, 5, 3, rgb);
    const std::string path = ::testing::TempDir() + "annotated-round-trip.png";
    std::string reason;
    ASSERT_TRUE(writePng(path, canvas, reason)) << reason;
    png_image image{};
    // libpng's simplified reader needs a zeroed structure with its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format must be chosen before PNG_IMAGE_SIZE, which computes the buffer from it: 7 * 5 *
    // 3 = 105 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> back(PNG_IMAGE_SIZE(image));
    // A row stride of 0 makes libpng pack the rows without padding, matching the layout of rgb.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, rgb);
    std::remove(path.c_str());

    // Neither a file in a missing directory nor a directory itself can be opened for writing; the
    // reason must start with the path concerned.
    for (const std::string& bad : {std::string("/nonexistent-dir/x.png"), ::testing::TempDir()}) {
        EXPECT_FALSE(writePng(bad, canvas, reason));
        EXPECT_EQ(reason.rfind(bad + ": ", 0), 0u) << reason;
    }
#endif
}

}  // namespace
