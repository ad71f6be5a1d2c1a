// SPDX-License-Identifier: Apache-2.0
// The public entry points on every pixel format: colour views read as the
// colour camera path reads them, the named factories build what the fields
// say, and a photograph is searched as a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/DeskPhoto.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using namespace vorlix_test;

// The gray frame carried by one channel of a colour image (the others a
// flat 128), `pad` bytes of noise after each row: a reader that takes the
// wrong channel sees no symbol, one that ignores the stride sees noise.
std::vector<unsigned char> inChannel(const std::vector<uint8_t>& gray, int width, int height, PixelFormat f,
                                     int channel, int pad) {
    const int bpp = bytesPerPixel(f);
    const int stride = width * bpp + pad;
    std::vector<unsigned char> out(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (size_t k = 0; k < out.size(); ++k) out[k] = static_cast<unsigned char>(k * 61);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bpp; ++c)
                out[static_cast<size_t>(y * stride + x * bpp + c)] =
                    c == channel ? gray[static_cast<size_t>(y * width + x)] : 128;
    return out;
}

TEST(ReadViews, ColourFormatsReadTheirOwnChannels) {
    const std::string payload = "Colour frame 42";
    const ModuleMatrix m = encodeAztec(payload, 3);
    RenderOptions o;
    o.moduleSize = 5;
    o.dark = 0;
    o.light = 255;
    const std::vector<uint8_t> gray = renderFrame(m, o);
    auto reader = ZelBarcodeReader::create();
    struct Case {
        PixelFormat format;
        int channel;  // byte of the pixel holding the symbol
        const char* name;
    };
    const Case cases[] = {{PixelFormat::Rgb, 0, "rgb red"},   {PixelFormat::Rgb, 1, "rgb green"},
                          {PixelFormat::Rgba, 0, "rgba red"}, {PixelFormat::Rgba, 1, "rgba green"},
                          {PixelFormat::Bgra, 2, "bgra red"}, {PixelFormat::Bgra, 1, "bgra green"}};
    for (const Case& c : cases) {
        const int pad = 7;
        const std::vector<unsigned char> pixels = inChannel(gray, o.width, o.height, c.format, c.channel, pad);
        const ImageView v = ImageView::colour(c.format, pixels.data(), pixels.size(), Width{o.width},
                                              Height{o.height}, RowStride{o.width * bytesPerPixel(c.format) + pad});
        const ReadResult r = reader->read(v);
        ASSERT_EQ(r.status, ReadStatus::Read) << c.name;
        EXPECT_EQ(r.text, payload) << c.name;
        EXPECT_EQ(r.kind, SymbolKind::Compact) << c.name;
        // the alpha byte is no colour: the symbol there is not seen
        if (c.format != PixelFormat::Rgb) {
            const std::vector<unsigned char> alpha = inChannel(gray, o.width, o.height, c.format, 3, 0);
            EXPECT_EQ(reader->read(ImageView::colour(c.format, alpha.data(), alpha.size(), Width{o.width},
                                                     Height{o.height}))
                          .status,
                      ReadStatus::NothingFound)
                << c.name;
        }
    }
}

TEST(ReadViews, ColourAgreesWithTheColourCameraPath) {
    // a symbol in dark blue on cream, as printed: the engine's own colour
    // path and read() on the same pixels give the same message
    const ModuleMatrix m = encodeAztec("cream paper", 2);
    const DeskPhoto p = makeDeskPhoto(640, 480, &m, 5, 320, 240, 77);
    AztecCore::Image::RGBBuf colour;
    colour.fromWriteableBitmapRGB(p.rgb, p.width, p.height);
    AztecCore::Barcode::ImageProcessor ip;
    std::string status;
    ASSERT_EQ(ip.readAztecCamera(&colour, status), 2) << status;
    auto reader = ZelBarcodeReader::create();
    const ReadResult r = reader->read(
        ImageView::colour(PixelFormat::Rgb, p.rgb.data(), p.rgb.size(), Width{p.width}, Height{p.height}));
    ASSERT_EQ(r.status, ReadStatus::Read);
    EXPECT_EQ(r.bytes, ip.getMessage());
}

TEST(ReadViews, FactoriesFillTheNamedFields) {
    const std::vector<unsigned char> frame(64 * 48, 9);
    const ImageView g = ImageView::gray(frame, Width{64}, Height{48});
    EXPECT_EQ(g.data, frame.data());
    EXPECT_EQ(g.size, frame.size());
    EXPECT_EQ(g.width, 64);
    EXPECT_EQ(g.height, 48);
    EXPECT_EQ(g.rowStride, 64);
    EXPECT_EQ(g.format, PixelFormat::Gray);
    EXPECT_TRUE(g.valid());
    const ImageView padded = ImageView::gray(frame.data(), frame.size(), Width{60}, Height{48}, RowStride{64});
    EXPECT_EQ(padded.rowStride, 64);
    EXPECT_TRUE(padded.valid());
    const ImageView bgra = ImageView::colour(PixelFormat::Bgra, frame.data(), frame.size(), Width{16}, Height{48});
    EXPECT_EQ(bgra.rowStride, 64);
    EXPECT_TRUE(bgra.valid());
    EXPECT_FALSE(ImageView::colour(PixelFormat::Bgra, frame.data(), frame.size(), Width{17}, Height{48}).valid());
    // the aggregate form of earlier releases is gray
    const ImageView old{frame.data(), frame.size(), 64, 48, 64};
    EXPECT_EQ(old.format, PixelFormat::Gray);
    EXPECT_TRUE(old.valid());
}

TEST(ReadViews, PhotographSearchedAsAWhole) {
    const std::string payload = "far from the centre";
    const ModuleMatrix m = encodeAztec(payload, 3);
    const uint32_t seed = 4242;
    const DeskPhoto p = makeDeskPhoto(960, 720, &m, 5, 760, 180, seed);
    auto reader = ZelBarcodeReader::create();
    const ImageView v =
        ImageView::colour(PixelFormat::Rgb, p.rgb.data(), p.rgb.size(), Width{p.width}, Height{p.height});
    const ReadResult r = reader->readPhoto(v);
    ASSERT_EQ(r.status, ReadStatus::Read) << "SEED=" << seed;
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), payload) << "SEED=" << seed;
    EXPECT_EQ(r.text, payload);
    EXPECT_EQ(r.symbologyIdentifier, "]z0");
    ASSERT_EQ(r.eciSegments.size(), 1u);
    // nothing there: nothing found
    const DeskPhoto empty = makeDeskPhoto(480, 360, nullptr, 0, 0, 0, seed + 1);
    const ReadResult none = reader->readPhoto(ImageView::colour(PixelFormat::Rgb, empty.rgb.data(), empty.rgb.size(),
                                                                Width{empty.width}, Height{empty.height}));
    EXPECT_NE(none.status, ReadStatus::Read);
    EXPECT_TRUE(none.bytes.empty());
    EXPECT_EQ(reader->readPhoto(ImageView{}).status, ReadStatus::NothingFound);
}

}  // namespace
