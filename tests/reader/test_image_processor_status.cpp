// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/decoder/AztecDecoder.h"
#include "core/pipeline/FrameState.h"
#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;
using namespace vorlix_test;

namespace {

// Runs drawn symbols through the camera read and checks the three things a caller sees: the
// returned number, the status text and the message kept by the processor. A result of 2 means the
// data was read, 1 that a symbol was found but its data was not, and 0 that there was no symbol.
// Each read replaces the message of the one before. Frames are 640 by 480 with one byte a pixel,
// so the vector must hold 307200 bytes.
int readFrame(ImageProcessor& ip, const std::vector<uint8_t>& frame, std::string& status) {
    GrayBuf img(frame, 640, 480);
    return ip.readAztecCamera(&img, status);
}

}  // namespace

TEST(ImageProcessorStatus, DataReadGivesTwoLinesWithSummaryAndErrorCount) {
    ImageProcessor ip;
    std::string status;
    RenderOptions o;
    o.moduleSize = 6;
    ASSERT_EQ(readFrame(ip, renderFrame(encodeAztec("HELLO WORLD 123", 7), o), status), 2) << status;
    std::smatch m;
    // regex_match must cover the whole status, so extra text at either end fails. The two groups
    // feed the arithmetic below.
    ASSERT_TRUE(std::regex_match(status, m, std::regex(R"(Read data \(F 0' L: 3 D: (\d+) ECC: (\d+)%\)\n #err=0)")))
        << status;
    const int dataBits = std::stoi(m[1]), ecc = std::stoi(m[2]);
    EXPECT_EQ(dataBits % 8, 0);
    // Three full-range layers hold 60 codewords of 8 bits. With 200 data bits, 25 carry data and
    // 35 * 100 / 60 gives 58, cut down by integer division.
    EXPECT_EQ(ecc, (60 - dataBits / 8) * 100 / 60);
    EXPECT_EQ(ip.getMessageString(), "HELLO WORLD 123");
}

TEST(ImageProcessorStatus, RotatedMirroredSymbolShowsOrientation) {
    ImageProcessor ip;
    std::string status;
    RenderOptions o;
    o.moduleSize = 5;
    ModuleMatrix m = mirrorColumns(rotateQuarter(encodeAztec("ORIENTATION", 6), 1));
    ASSERT_EQ(readFrame(ip, renderFrame(m, o), status), 2) << status;
    // A mirrored symbol can be described from different starting angles, so any quarter turn is
    // accepted; the M and the layer count are not optional.
    EXPECT_TRUE(std::regex_search(status, std::regex(R"(^Read data \(F (0|90|180|270)'M L: 2 )"))) << status;
}

TEST(ImageProcessorStatus, UnreadableDataGivesResultOne) {
    // the bullseye and mode message intact, the data layers beyond repair
    ModuleMatrix m = encodeAztec("DETECTED BUT NOT READ 0123456789", 8);
    // The width is odd, so this index is the exact middle module.
    const int c = m.width / 2;
    // Rings up to 8 from the middle stay untouched. Beyond them 3y never changes the remainder by
    // 3, so the condition picks whole columns: x = 3 is flipped at each y, x = 4 at none.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (std::max(std::abs(x - c), std::abs(y - c)) > 8 && (x * 7 + y * 3) % 3 == 0) m.set(x, y, !m.at(x, y));
    ImageProcessor ip;
    std::string status;
    RenderOptions o;
    o.moduleSize = 5;
    ASSERT_EQ(readFrame(ip, renderFrame(m, o), status), 1) << status;
    // No error count follows here, as there is no successful read to count for.
    EXPECT_TRUE(std::regex_match(status, std::regex(R"(Detected barcode area \(F \d+'M? L: 4 D: \d+ ECC: \d+%\))")))
        << status;
    EXPECT_EQ(ip.getMessageString(), "");
}

TEST(ImageProcessorStatus, NoSymbolGivesResultZeroAndAFailedReadEmptiesTheMessage) {
    ImageProcessor ip;
    std::string status;
    RenderOptions o;
    ASSERT_EQ(readFrame(ip, renderFrame(encodeAztec("FIRST", 6), o), status), 2) << status;
    EXPECT_EQ(ip.getMessageString(), "FIRST");
    const std::vector<uint8_t> blank(640 * 480, 200);
    // Filled beforehand to show that a failed read overwrites the caller's text and does not leave
    // or extend it.
    status = "caller's";
    EXPECT_EQ(readFrame(ip, blank, status), 0);
    // This text speaks of a detected code even at result 0, so callers must tell the cases apart
    // by the returned number.
    EXPECT_TRUE(std::regex_match(
        status, std::regex(R"(Aztec code detected\. The image quality does not allow for reading the data\. \([CF] .*\))")))
        << status;
    EXPECT_EQ(ip.getMessageString(), "");
    EXPECT_TRUE(ip.getMessage().empty());
}

TEST(ImageProcessorStatus, MessageStringKeepsHighBytes) {
    ImageProcessor ip;
    std::string status;
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string at once.
    const std::string payload("\x00\x80\xE9\xFF", 4);
    ASSERT_EQ(readFrame(ip, renderFrame(encodeAztec(payload, 5), RenderOptions{}), status), 2) << status;
    EXPECT_EQ(ip.getMessageString(), payload);
    // Kept in a local so that begin and end below belong to the same container.
    const auto bytes = ip.getMessage();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ip.getMessageString());
}

// The error count is the one of the read the status reports, carried by the
// reading: not what the latest decode on the thread left behind (a reader
// initialisation symbol is read by a decode that never touches that count).
TEST(ImageProcessorStatus, ErrorCountIsTheReadingsOwn) {
    ModuleMatrix damaged = encodeAztec("CORRECTED CODEWORDS 0123456789", 7);
    // Flips x = 1, 5 and 9 in row 1: few enough errors to be corrected, but enough to give a count
    // above zero.
    for (int k = 0; k < 3; ++k) damaged.set(1 + 4 * k, 1, !damaged.at(1 + 4 * k, 1));  // the top layer, apart
    AztecOptions init;
    init.readerInit = true;
    init.sizeOption = 6;
    init.segments = {{0, "INIT 42"}};
    struct Case {
        const char* name;
        ModuleMatrix symbol;
        bool readerInitPass;
        bool corrected;
    } cases[] = {{"damaged", damaged, false, true}, {"reader initialisation", encodeAztecWith(init), true, false}};
    for (const Case& c : cases) {
        // A new processor for each case, so no reading or setting carries over.
        ImageProcessor ip;
        ip.setReaderInitPass(c.readerInitPass);
        RenderOptions o;
        o.moduleSize = 5;
        AztecCore::Barcode::AztecDecoder::bugCounter = 77;  // as an earlier, unrelated decode might leave it
        std::string status;
        ASSERT_EQ(readFrame(ip, renderFrame(c.symbol, o), status), 2) << c.name << ": " << status;
        const AztecCore::Barcode::Reading* reading = ip.getReading();
        ASSERT_NE(reading, nullptr) << c.name;
        const int corrections = reading->record.readCorrections;
        EXPECT_EQ(corrections > 0, c.corrected) << c.name << ": " << corrections;
        // A leaked 77 would also pass the check above zero in the damaged case; this bound catches
        // it.
        EXPECT_LT(corrections, 77) << c.name;
        const std::string tail = "\n #err=" + std::to_string(corrections);
        // Must come before the substr: with a shorter status the unsigned subtraction would wrap
        // and substr would throw.
        ASSERT_GE(status.size(), tail.size()) << c.name;
        EXPECT_EQ(status.substr(status.size() - tail.size()), tail) << c.name << ": " << status;
    }
}
