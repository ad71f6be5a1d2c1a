// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "tests/support/DeskPhoto.h"
#include "tests/support/RandomDataSymbol.h"
#include "tests/support/ZintSymbol.h"

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::RGBBuf;
using vorlix_test::ModuleMatrix;

namespace {

const std::string kNotDetected = "Not detected barcode area";
// The trailing space is part of the status. The photograph path is compared with the whole string,
// and the camera path continues it directly with a bracket.
const std::string kDetectedOnly =
    "Aztec code detected. The image quality does not allow for reading the data. ";

using Photo = vorlix_test::DeskPhoto;

// A null symbol gives a desk without a code, and the module size and centre are then passed as
// zeros or are of no interest. The tests print the seed with most failures so that the same
// photograph can be made again.
Photo makePhoto(int W, int H, const ModuleMatrix* symbol, double module, double cx, double cy,
                uint32_t seed, double angle = 0.0) {
    return vorlix_test::makeDeskPhoto(W, H, symbol, module, cx, cy, seed, angle);
}

// Results as the tests use them: 2 is a symbol that was read, 1 one that was seen but not read,
// and 0 neither.
struct Outcome {
    int result;
    std::string status;
    std::string message;
};

Outcome readPhoto(const Photo& p, ImageProcessor& ip) {
    RGBBuf img;
    img.fromWriteableBitmapRGB(p.rgb, p.width, p.height);
    Outcome o;
    // The preset text matches none of the accepted statuses, so a call that returns without
    // writing a status fails the checks.
    o.status = "untouched";
    o.result = ip.readAztecPhoto(&img, o.status);
    // The message is copied at once because the processor holds only that of its latest call.
    o.message = ip.getMessageString();
    return o;
}

// The notes the scale search can write: 4.0 stepping down by 0.05 in single
// precision, as std::to_string prints a float.
std::set<std::string> scaleNotes() {
    std::set<std::string> notes;
    // The repeated subtraction has to stay in float. Its rounding adds up, so the notes contain
    // 3.450001 and 1.000003, which a scale computed as 4 - 0.05 * i would not reproduce. The drift
    // is upwards, which is why the last step still passes s >= 1.0.
    for (float s = 4.0f; s >= 1.0f; s -= 0.05f) notes.insert(" - indirectly " + std::to_string(s));
    return notes;
}

// Three outcomes count as a proper end without a read: nothing detected, a symbol detected only,
// or a number of positions examined in vain. Result and status have to agree, so a detected-only
// text with result 0 is refused.
bool isPhotoStatusWithoutRead(const Outcome& o) {
    const std::string examined = "Nie wykryto kodu Aztec. Examined ";
    const std::string tail = " potential positions Aztec code.";
    if (o.result == 0 && o.status == kNotDetected) return true;
    if (o.result == 1 && o.status == kDetectedOnly) return true;
    if (o.result != 0 || o.status.compare(0, examined.size(), examined) != 0) return false;
    // The length is checked before the subtraction below. For a status shorter than both fixed
    // parts together, the unsigned difference would wrap round and substr would return the wrong
    // piece.
    if (o.status.size() < examined.size() + tail.size()) return false;
    const std::string count = o.status.substr(examined.size(), o.status.size() - examined.size() - tail.size());
    // The count is what remains between the two fixed parts, and it has to be a single digit from
    // 1 to 5, as the finder offers at most five points.
    return o.status.compare(o.status.size() - tail.size(), tail.size(), tail) == 0 &&
           (count == "1" || count == "2" || count == "3" || count == "4" || count == "5");
}

}  // namespace

TEST(PhotoPipeline, ScaleNotesAreSinglePrecision) {
    const std::set<std::string> notes = scaleNotes();
    // From 4.0 to 1.0 there are 60 steps of 0.05, hence 61 scales. As a set drops duplicates, the
    // size also shows that no two scales print alike.
    EXPECT_EQ(notes.size(), 61u);
    EXPECT_EQ(notes.count(" - indirectly 3.450001"), 1u);
    EXPECT_EQ(notes.count(" - indirectly 3.300001"), 1u);
    EXPECT_EQ(notes.count(" - indirectly 1.000003"), 1u);
}

// One symbol off-centre in a photograph; large modules read at the first
// position, small ones only in an enlarged crop.
TEST(PhotoPipeline, ReadsAnOffCentreSymbol) {
    struct Case {
        int width, height;
        std::string payload;
        int size;  // zint size option
        double module, cx, cy, angle;
        bool direct;
    };
    const Case cases[] = {
        {1600, 1200, "Photo pipeline 42", 0, 4.0, 420, 330, 0, true},
        {1600, 1200, "Photo pipeline 42", 0, 2.0, 1180, 850, 0, false},
        {1600, 1200, "small modules, compact symbol", 3, 1.6, 300, 900, 0, false},
        {2048, 1536, "Full-range symbol in a larger photograph 0123456789", 7, 5.0, 1500, 400, 10, true},
        {2048, 1536, "Full-range, enlarged", 6, 2.5, 500, 1100, 0, false},
    };
    const std::set<std::string> notes = scaleNotes();
    uint32_t seed = 20240;
    for (const Case& c : cases) {
        // The seed is raised before use, so the first photograph is made with 20241. Each case
        // gets its own, and a case inserted in the middle shifts the seeds of those after it.
        ++seed;
        const ModuleMatrix sym = vorlix_test::encodeAztec(c.payload, c.size);
        ASSERT_FALSE(sym.empty()) << c.payload;
        const Photo p = makePhoto(c.width, c.height, &sym, c.module, c.cx, c.cy, seed, c.angle);
        ImageProcessor ip;
        const Outcome o = readPhoto(p, ip);
        const std::string what = "SEED=" + std::to_string(seed) + " " + c.payload + " at " +
                                 std::to_string(c.module) + " px/module: " + o.status;
        EXPECT_EQ(o.result, 2) << what;
        EXPECT_EQ(o.message, c.payload) << what;
        if (c.direct) {
            EXPECT_EQ(o.status, "Read Aztec code. - directly") << what;
        } else {
            const std::string prefix = "Read Aztec code.";
            // This has to stop the test on failure: substr below throws if the status is shorter
            // than the prefix.
            ASSERT_EQ(o.status.compare(0, prefix.size(), prefix), 0) << what;
            // The remainder has to be exactly one of the 61 notes. Which one is left open, since
            // the scale that succeeds first depends on the picture.
            EXPECT_EQ(notes.count(o.status.substr(prefix.size())), 1u) << what;
        }
        EXPECT_EQ(ip.getMessage(), std::vector<unsigned char>(c.payload.begin(), c.payload.end()));
    }
}

TEST(PhotoPipeline, NoAztecSymbolGivesNoMessage) {
    const ModuleMatrix qr = vorlix_test::encodeSymbology(vorlix_test::symbologyQr(), "https://example.org/qr");
    const ModuleMatrix dm =
        vorlix_test::encodeSymbology(vorlix_test::symbologyDataMatrix(), "Data Matrix 12345");
    ASSERT_FALSE(qr.empty());
    ASSERT_FALSE(dm.empty());
    struct Case {
        const char* name;
        const ModuleMatrix* symbol;
        double module;
    };
    // (a QR code at 5 px per module is left out only for time: its finder
    // patterns pass as bullseyes and send large crops through all 61 scales)
    const Case cases[] = {{"plain desk", nullptr, 0}, {"QR code", &qr, 2},
                          {"Data Matrix", &dm, 6}, {"Data Matrix small", &dm, 2.5}};
    uint32_t seed = 555;
    ImageProcessor ip;  // one processor: every call starts with an empty message
    for (const Case& c : cases) {
        ++seed;
        const Photo p = makePhoto(1600, 1200, c.symbol, c.module, 700, 500, seed);
        const Outcome o = readPhoto(p, ip);
        // Any of the endings without a read is accepted, because finder patterns and desk texture
        // may or may not yield candidates. What must not happen is a read or a leftover message.
        EXPECT_TRUE(isPhotoStatusWithoutRead(o)) << "SEED=" << seed << " " << c.name << ": "
                                                 << o.result << " " << o.status;
        EXPECT_TRUE(o.message.empty()) << c.name;
    }
}

// A 32-layer symbol whose bullseye, mode message and reference grid are
// intact over random data fails its correction at every scale whose mode
// message reads; the scale search gives it up when its decode budget is
// spent, and the photograph still tells a symbol was seen.
TEST(PhotoPipeline, ASymbolWhoseDataCannotReadIsDetectedOnly) {
    const ModuleMatrix garbage = vorlix_test::randomDataSymbol(36, 41);
    ASSERT_FALSE(garbage.empty());
    uint32_t seed = 900;
    // A 32-layer symbol has 151 modules, so at 2.5 px it is about 378 px wide. Turned by 9 degrees
    // it spans about 432 px and still fits into the height of 480.
    for (const double module : {1.5, 2.5}) {
        ++seed;
        const Photo p = makePhoto(640, 480, &garbage, module, 320, 240, seed, 9);
        ImageProcessor ip;
        const Outcome o = readPhoto(p, ip);
        EXPECT_EQ(o.result, 1) << "SEED=" << seed << " at " << module << " px/module: " << o.status;
        EXPECT_EQ(o.status, kDetectedOnly) << "SEED=" << seed << " at " << module << " px/module";
        EXPECT_TRUE(o.message.empty());
    }
}

TEST(PhotoPipeline, MessageOfTheLastCallOnly) {
    const ModuleMatrix sym = vorlix_test::encodeAztec("first", 1);
    ImageProcessor ip;
    Outcome o = readPhoto(makePhoto(1600, 1200, &sym, 5, 800, 300, 9), ip);
    // The first read has to succeed, or the empty message after the second call would prove
    // nothing about clearing.
    ASSERT_EQ(o.result, 2) << o.status;
    EXPECT_EQ(o.message, "first");
    o = readPhoto(makePhoto(1600, 1200, nullptr, 0, 0, 0, 10), ip);
    EXPECT_NE(o.result, 2);
    EXPECT_TRUE(o.message.empty());
}

TEST(PhotoPipeline, TinyAndDegeneratePhotosEndWithAStatus) {
    const ModuleMatrix sym = vorlix_test::encodeAztec("x", 1);
    // The sizes lie on both sides of 8 and 64 pixels: the finder has no peak cells below 8 pixels
    // in a direction, and its threshold blocks are 64 pixels wide.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 63}, {63, 7}, {8, 8}, {20, 63}, {63, 63}, {64, 9}, {200, 40}};
    for (const auto& s : sizes) {
        for (bool withSymbol : {false, true}) {
            const Photo p = makePhoto(s.first, s.second, withSymbol ? &sym : nullptr, 2.0,
                                      s.first / 2.0, s.second / 2.0, 3);
            ImageProcessor ip;
            const Outcome o = readPhoto(p, ip);
            // The symbol is 15 * 2 = 30 px wide, so it fits into some of these sizes and is cut
            // off in others. Both endings are allowed, but a read has to give the right text.
            if (o.result == 2) {
                EXPECT_EQ(o.message, "x");
                continue;
            }
            EXPECT_TRUE(isPhotoStatusWithoutRead(o))
                << s.first << "x" << s.second << ": " << o.result << " " << o.status;
            EXPECT_TRUE(o.message.empty());
        }
    }
    RGBBuf empty;
    ImageProcessor ip;
    std::string status;
    EXPECT_EQ(ip.readAztecPhoto(&empty, status), 0);
    EXPECT_EQ(status, kNotDetected);
    EXPECT_THROW(ip.readAztecPhoto(nullptr, status), std::invalid_argument);
    // The cast gives the null pointer the type of the colour image, which settles the overload
    // that is called.
    EXPECT_THROW(ip.readAztecCamera(static_cast<RGBBuf*>(nullptr), status), std::invalid_argument);
}

TEST(ColourCamera, ReadsLikeTheGrayPath) {
    const std::string payload = "Colour camera frame";
    const ModuleMatrix sym = vorlix_test::encodeAztec(payload, 3);
    ASSERT_FALSE(sym.empty());
    const Photo p = makePhoto(640, 480, &sym, 4.0, 320, 240, 4);
    // the same frame as R, G, B and as B, G, R, A
    std::vector<unsigned char> bgra;
    // Each step takes one pixel of three bytes and appends it with red and blue exchanged and an
    // opaque alpha. The loop relies on the RGB data being a multiple of three bytes long.
    for (size_t i = 0; i < p.rgb.size(); i += 3) bgra.insert(bgra.end(), {p.rgb[i + 2], p.rgb[i + 1], p.rgb[i], 255});
    RGBBuf fromRgb, fromBgra;
    fromRgb.fromWriteableBitmapRGB(p.rgb, p.width, p.height);
    fromBgra.fromWriteableBitmapBGRA(bgra.data(), bgra.size(), p.width, p.height);
    // The same picture from both byte layouts has to read alike; a channel mix-up in one of the
    // two conversions would change its gray values.
    for (RGBBuf* img : {&fromRgb, &fromBgra}) {
        ImageProcessor ip;
        std::string status;
        EXPECT_EQ(ip.readAztecCamera(img, status), 2) << status;
        // Only the first 12 characters and the error marker are fixed; what stands between them
        // may differ from frame to frame.
        EXPECT_EQ(status.compare(0, 12, "Read data (C"), 0) << status;
        EXPECT_NE(status.find("\n #err="), std::string::npos) << status;
        EXPECT_EQ(ip.getMessageString(), payload);
    }

    // nothing at the centre: the gray path's "not read" status with a summary
    const Photo blank = makePhoto(640, 480, nullptr, 0, 0, 0, 5);
    RGBBuf img;
    img.fromWriteableBitmapRGB(blank.rgb, blank.width, blank.height);
    ImageProcessor ip;
    std::string status;
    EXPECT_EQ(ip.readAztecCamera(&img, status), 0);
    // One character more than the constant is compared, so the bracket that opens the summary is
    // checked but not its contents. Here the detected-only text comes with result 0, whereas the
    // photograph path pairs it with 1.
    EXPECT_EQ(status.compare(0, kDetectedOnly.size() + 1, kDetectedOnly + "("), 0) << status;
    EXPECT_TRUE(ip.getMessageString().empty());
}
