// SPDX-License-Identifier: Apache-2.0
// zint's own images of reader-initialisation symbols and runes, as a
// developer's first test makes them (no quiet zone, a module 2 x 2 pixels)
// and at a few scales and margins: read() and readAll() give the exact
// content, flag, codeword counts and corrections under either policy, while
// recognize keeps the result and status text it always gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/pipeline/ImageProcessor.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using namespace vorlix_test;

// zint's --scale and --whitesp/--vwhitesp (modules of light on each side).
struct Drawing {
    float scale;
    int whitespace;
};

const Drawing kDrawings[] = {
    {1, 0},  // zint's default image
    {2, 0}, {3, 0}, {5, 0},
    {1, 1}, {2, 2}, {1, 3},
    {1, 4}, {3, 4},  // a quiet zone the first pass needs
};

std::string describe(const std::string& symbol, const Drawing& d) {
    return symbol + ", scale " + std::to_string(d.scale) + ", whitespace " + std::to_string(d.whitespace);
}

ImageView viewOf(const GrayImage& image) {
    return ImageView::gray(image.pixels, Width{image.width}, Height{image.height});
}

// The symbol's columns [x][y] as the module decoder takes them.
std::vector<std::vector<bool>> columnsOf(const ModuleMatrix& m) {
    std::vector<std::vector<bool>> columns(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) columns[static_cast<size_t>(x)][static_cast<size_t>(y)] = m.at(x, y);
    return columns;
}

struct InitCase {
    const char* payload;
    int sizeOption;  // zint's: 0 automatic, 1 compact 1 layer, 5 + n full-range n + 1 layers
};

const InitCase kInitCases[] = {
    {"Hello init", 0},
    {"INIT 42", 1},
    {"BEEP OFF", 5},
    {"Reader initialisation, full-range with two layers", 6},
    {"A reader-initialisation symbol of several full-range layers, 0123456789 0123456789", 0},
};

TEST(ZintDefaultImages, ReaderInitialisationReadsWithItsFlagThroughEveryEntryPoint) {
    auto reader = ZelBarcodeReader::create();
    for (const InitCase& c : kInitCases) {
        AztecOptions a;
        a.readerInit = true;
        a.sizeOption = c.sizeOption;
        a.segments = {{0, c.payload}};
        std::string error;
        const ModuleMatrix m = encodeAztecWith(a, &error);
        ASSERT_FALSE(m.empty()) << c.payload << ": " << error;
        // the counts as the symbol's own modules give them
        const AztecCore::Barcode::ModuleDecoding truth = AztecCore::Barcode::decodeModules(columnsOf(m));
        ASSERT_TRUE(truth.ok()) << c.payload << ": " << truth.reason;
        ASSERT_TRUE(truth.readerInit) << c.payload;
        const std::vector<unsigned char> bytes(c.payload, c.payload + std::string(c.payload).size());
        for (const Drawing& d : kDrawings) {
            const std::string what = describe(std::string("reader init \"") + c.payload + "\"", d);
            const GrayImage image = zintImage(a, d.scale, d.whitespace, &error);
            ASSERT_EQ(image.width, static_cast<int>(2 * d.scale * (m.width + 2 * d.whitespace))) << what << error;
            for (const Verification policy : {Verification::Strict, Verification::Standard}) {
                ReadOptions options;
                options.verification = policy;
                const std::string how = what + (policy == Verification::Strict ? " (strict)" : " (standard)");
                const ReadResult r = reader->read(viewOf(image), options);
                ASSERT_EQ(r.status, ReadStatus::Read) << how;
                EXPECT_TRUE(r.readerInit) << how;
                EXPECT_EQ(r.bytes, bytes) << how;
                EXPECT_EQ(r.text, c.payload) << how;
                EXPECT_EQ(r.symbologyIdentifier, "]z0") << how;
                EXPECT_EQ(r.kind, truth.subtype == AztecCore::Barcode::AztecCompact ? SymbolKind::Compact
                                                                                   : SymbolKind::FullRange)
                    << how;
                EXPECT_EQ(r.size, m.width) << how;
                EXPECT_EQ(r.layers, truth.layers) << how;
                EXPECT_EQ(r.dataCodewords, truth.dataCodewords) << how;
                EXPECT_EQ(r.checkCodewords, truth.checkCodewords) << how;
                // the corrections are the grid's: none where the modules it
                // read are zint's, otherwise no more than the modules it
                // misread and within what the pass may take
                AztecCore::Image::GrayBuf gray(image.pixels, image.width, image.height);
                AztecCore::Barcode::ImageProcessor asRead;
                asRead.setReaderInitPass(true);
                asRead.setVerification(policy == Verification::Strict ? AztecCore::Barcode::VerificationPolicy::Strict
                                                                      : AztecCore::Barcode::VerificationPolicy::Standard);
                std::string status;
                ASSERT_EQ(asRead.readAztecCamera(&gray, status), 2) << how;
                ASSERT_TRUE(asRead.readReaderInit()) << how;
                const std::vector<std::vector<bool>>& grid = asRead.getReading()->modules;
                ASSERT_EQ(grid.size(), static_cast<size_t>(m.width)) << how;
                int misread = 0;
                for (int x = 0; x < m.width; ++x)
                    for (int y = 0; y < m.height; ++y)
                        misread += grid[static_cast<size_t>(x)][static_cast<size_t>(y)] != m.at(x, y);
                EXPECT_EQ(r.correctedCodewords, asRead.getReading()->record.readCorrections) << how;
                EXPECT_LE(r.correctedCodewords, misread) << how;
                if (r.pass != "first") {
                    EXPECT_LE(r.correctedCodewords, (truth.checkCodewords - 2) / 2) << how;
                }
                const std::vector<ReadResult> all = reader->readAll(viewOf(image), options);
                ASSERT_EQ(all.size(), 1u) << how;
                EXPECT_TRUE(all[0].readerInit) << how;
                EXPECT_EQ(all[0].bytes, bytes) << how;
            }
            // recognize reads no reader-initialisation symbol, and says so
            // with the mode message's own count, flag bit included
            EXPECT_EQ(reader->recognize(image.pixels, image.width, image.height), "") << what;
            AztecCore::Image::GrayBuf gray(image.pixels, image.width, image.height);
            AztecCore::Barcode::ImageProcessor processor;
            std::string status;
            const int code = processor.readAztecCamera(&gray, status);
            EXPECT_NE(code, 2) << what;
            if (code == 1) {
                const bool compact = truth.subtype == AztecCore::Barcode::AztecCompact;
                const int total = truth.dataCodewords + truth.checkCodewords;
                const int announced = truth.dataCodewords + (compact ? 32 : 1024);
                const int bits = compact || truth.layers <= 2 ? 6 : truth.layers <= 8 ? 8 : 10;
                EXPECT_EQ(status, "Detected barcode area (" + std::string(compact ? "C" : "F") + " 0' L: " +
                                      std::to_string(truth.layers) + " D: " + std::to_string(announced * bits) +
                                      " ECC: " + std::to_string((total - announced) * 100 / total) + "%)")
                    << what;
            }
        }
    }
}

TEST(ZintDefaultImages, RunesReadAsRunesThroughEveryEntryPoint) {
    auto reader = ZelBarcodeReader::create();
    for (const int value : {0, 25, 137, 255}) {
        AztecOptions a;
        a.runeValue = value;
        for (const Drawing& d : kDrawings) {
            const std::string what = describe("rune " + std::to_string(value), d);
            std::string error;
            const GrayImage image = zintImage(a, d.scale, d.whitespace, &error);
            ASSERT_EQ(image.width, static_cast<int>(2 * d.scale * (11 + 2 * d.whitespace))) << what << error;
            for (const Verification policy : {Verification::Strict, Verification::Standard}) {
                ReadOptions options;
                options.verification = policy;
                const ReadResult r = reader->read(viewOf(image), options);
                ASSERT_EQ(r.status, ReadStatus::Read) << what;
                EXPECT_EQ(r.kind, SymbolKind::Rune) << what;
                EXPECT_EQ(r.runeValue, value) << what;
                EXPECT_EQ(r.symbologyIdentifier, "]zC") << what;
                EXPECT_TRUE(r.bytes.empty()) << what;
                EXPECT_FALSE(r.readerInit) << what;
                EXPECT_EQ(r.rotation, 0) << what;
                EXPECT_FALSE(r.mirrored) << what;
                // the symbol's outer edge, within a module
                ASSERT_TRUE(r.cornersKnown) << what;
                const double module = 2 * d.scale, lo = d.whitespace * module, hi = lo + 11 * module;
                const double expected[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
                for (size_t k = 0; k < 4; ++k) {
                    EXPECT_NEAR(r.corners[k].x, expected[k][0], module) << what << " corner " << k;
                    EXPECT_NEAR(r.corners[k].y, expected[k][1], module) << what << " corner " << k;
                }
                const std::vector<ReadResult> all = reader->readAll(viewOf(image), options);
                ASSERT_EQ(all.size(), 1u) << what;
                EXPECT_EQ(all[0].runeValue, value) << what;
            }
            EXPECT_EQ(reader->recognize(image.pixels, image.width, image.height), "") << what;
        }
    }
}

// The padding that lets the centre search see a rune at the frame edge
// makes nothing else a rune: a compact symbol cut to its inner 11 x 11
// modules but for one module of its data layer, and the symbol alone with
// its data spoilt, are none.
TEST(ZintDefaultImages, APaddedFrameMakesNoRuneOfACompactSymbol) {
    auto reader = ZelBarcodeReader::create();
    for (const char* payload : {"A", "RUNE?", "12"}) {
        ModuleMatrix m = encodeAztec(payload, 1);
        ASSERT_EQ(m.width, 15) << payload;
        for (int k = 0; k < m.width; ++k) m.set(k, 0, !m.at(k, 0));  // spoil the data
        for (int k = 0; k < m.width; ++k) m.set(0, k, !m.at(0, k));
        for (const float scale : {1.0f, 2.0f, 3.0f}) {
            GrayImage image;
            const int module = static_cast<int>(2 * scale);
            image.width = image.height = m.width * module;
            image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 255);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (m.at(x / module, y / module)) image.pixels[static_cast<size_t>(y) * image.width + x] = 0;
            const ReadResult r = reader->read(viewOf(image));
            EXPECT_NE(r.kind, SymbolKind::Rune) << payload << " at scale " << scale;
            EXPECT_NE(r.status, ReadStatus::Read) << payload << " at scale " << scale;
        }
    }
}

}  // namespace
