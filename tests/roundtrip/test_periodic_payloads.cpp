// SPDX-License-Identifier: Apache-2.0
// Round trips of periodic payloads, whose data modules repeat with the
// period of the reference grid or of the module lattice, so that a grid
// search can lock onto the data instead of the grid: the example message
// of one character 400 times with CR LF (53 x 53 modules) at every module
// size from 2 to 12 px, one digit repeated 250-600 times (symbols of 45-57
// modules), and repeated units of letters and bytes, clean, through
// recognize and recognizeRawData; and the cases that cannot read beyond the
// first pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

std::string repeated(const std::string& unit, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += unit;
    return s;
}

struct PeriodicCase {
    const char* name;
    std::string payload;
    int eccLevel;      // zint's level, 0 for its default
    int side;          // modules of the symbol zint makes (checked, so the case stays what it says)
    std::vector<int> modulePx;
    int sizeOption = 0;  // zint's, 0 for its choice
    // why it does not read yet, or null; the test fails the day it reads
    const char* expectedMiss = nullptr;
};

// At these module sizes the first pass places the bullseye's top-left
// corner a few pixels off, pulled by the dark modules of the data next to
// it, and its grid has modules wrong. The later passes find the exact grid,
// but these symbols have only three check codewords of 6 bits: a random
// word decodes with a chance of 2^-18, and no pass beyond the first accepts
// a read with a chance above 1e-6.
const char* const kThreeChecks = "expected miss: three check codewords, first pass off at a corner";
constexpr int kExpectedMissChecks = 3;

std::vector<PeriodicCase> cases() {
    const std::vector<int> all = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return {
        {"'1' x 400, CR LF", repeated("1", 400) + "\r\n", 0, 53, all},
        {"'1' x 250", repeated("1", 250), 0, 45, {3, 5, 8}},
        {"'7' x 300, level 1", repeated("7", 300), 1, 45, {4, 7}},
        {"'0' x 350", repeated("0", 350), 0, 49, {3, 6, 11}},
        {"'9' x 450, level 1", repeated("9", 450), 1, 53, {4, 9}},
        {"'5' x 500", repeated("5", 500), 0, 57, {2, 5, 10}},
        {"'8' x 600, level 1", repeated("8", 600), 1, 57, {3, 6}},
        {"'AB' x 150", repeated("AB", 150), 0, 53, {3, 5, 9}},
        {"'AB' x 10", repeated("AB", 10), 0, 19, {4, 12}},
        {"00 x 150", repeated(std::string(1, '\0'), 150), 0, 49, {3, 6}},
        {"FF x 60", repeated("\xff", 60), 0, 37, {4, 8}},
        {"55 AA x 150", repeated("\x55\xaa", 150), 0, 75, {3, 5}},
        {"55 AA x 10, level 1", repeated("\x55\xaa", 10), 1, 23, {5, 10}},
        {"AA x 9, level 2, 1 compact layer", repeated("\xaa", 9), 2, 15, {4, 5, 6, 7}, 1},
        {"AA x 9, level 2, 1 compact layer", repeated("\xaa", 9), 2, 15, {3, 9, 10}, 1, kThreeChecks},
        {"'*' x 14, 1 compact layer", repeated("*", 14), 0, 15, {5, 8}, 1, kThreeChecks},
        {"FF x 22, 2 compact layers", repeated("\xff", 22), 0, 19, {4, 7}, 2, kThreeChecks},
    };
}

TEST(PeriodicPayloads, ReadBackThroughBothEntryPoints) {
    for (const PeriodicCase& c : cases()) {
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(c.payload, c.sizeOption, c.eccLevel);
        ASSERT_EQ(m.width, c.side) << c.name;
        const std::vector<unsigned char> bytes(c.payload.begin(), c.payload.end());
        for (const int px : c.modulePx) {
            vorlix_test::RenderOptions o;
            o.moduleSize = px;
            // the symbol and a quiet zone of four modules fit at every size
            o.width = std::max(640, (m.width + 8) * px);
            o.height = std::max(480, (m.width + 8) * px);
            const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
            const std::vector<unsigned char> gray(pixels.begin(), pixels.end());
            char where[160];
            std::snprintf(where, sizeof where, "%s, %dx%d modules, %d px per module, %dx%d frame", c.name, m.width,
                          m.height, px, o.width, o.height);
            const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
            if (c.expectedMiss) {
                // never a wrong message, and a read means the case is one no longer
                EXPECT_TRUE(reader->recognizeRawData(gray, o.width, o.height).empty())
                    << where << ": reads now, no longer an " << c.expectedMiss;
                // and the miss is the one it says: the mode message reads,
                // of a symbol with that few check codewords
                AztecCore::Image::GrayBuf frame(gray, o.width, o.height);
                AztecCore::Barcode::ImageProcessor ip;
                std::string status;
                EXPECT_EQ(ip.readAztecCamera(&frame, status), 1) << where << ": " << status;
                EXPECT_EQ(ip.getRecord().K(), kExpectedMissChecks) << where << ": " << status;
                continue;
            }
            EXPECT_EQ(reader->recognizeRawData(gray, o.width, o.height), bytes) << "recognizeRawData: " << where;
            EXPECT_EQ(reader->recognize(gray, o.width, o.height), c.payload) << "recognize: " << where;
        }
    }
}

}  // namespace
