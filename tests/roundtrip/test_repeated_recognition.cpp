// SPDX-License-Identifier: Apache-2.0
// The whole recognition of one frame, twice on one image processor and twice
// on one reader: the second reading equals the first and a fresh one, for
// frames the first pass reads, frames only the second pass reads (its data
// retries included), and frames without a symbol. A frame read after another
// one on the same processor reads as on a fresh processor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"
#include "tests/roundtrip/SecondPassFrames.h"

namespace {

using roundtrip::Case;

Case frameCase(uint32_t seed, int option, double ms, double angle, double blur = 0.3, double noise = 2,
               double offsetX = 0, double offsetY = 0) {
    Case c;
    c.blur = blur;
    c.noise = noise;
    c.seed = seed;
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = angle;
    c.offsetX = offsetX;
    c.offsetY = offsetY;
    return c;
}

roundtrip::Reading readOn(AztecCore::Barcode::ImageProcessor& processor, const roundtrip::Frame& f) {
    AztecCore::Image::GrayBuf gray(f.pixels, f.width, f.height);
    roundtrip::Reading r;
    r.result = processor.readAztecCamera(&gray, r.status);
    r.bytes = processor.getMessage();
    return r;
}

TEST(RepeatedRecognition, SameFrameTwiceReadsTheSame) {
    struct Named {
        const char* kind;
        Case c;
        bool reads;  // the payload is expected (else only the same outcome twice)
    };
    Case unreadable = frameCase(14203, 9, 4, 10);
    unreadable.blur = 2.6;  // mode message still found, data lost: the retries run
    Case noSymbolOffFrame = frameCase(14204, 1, 4, 0);
    noSymbolOffFrame.offsetX = 250;  // far from every start point
    const Named cases[] = {
        {"first pass, compact", frameCase(14201, 2, 5, 20), true},
        {"first pass, full-range 12 layers", frameCase(14202, 16, 3, 35), true},
        {"second pass: compact with a leaked full-range fill", frameCase(102040, 2, 4, 0), true},
        {"second pass: two ring corners in one quadrant", frameCase(345074, 7, 4, 45), true},
        {"second pass: 2 px modules", frameCase(202054, 5, 2, 20), true},
        {"full-range data that does not read", unreadable, false},
        {"symbol beyond the start points", noSymbolOffFrame, false},
    };
    for (const Named& n : cases) {
        const roundtrip::Frame f = roundtrip::render(n.c);
        ASSERT_TRUE(f.encoded) << roundtrip::describe(n.c);
        const std::string what = std::string(n.kind) + ": " + roundtrip::describe(n.c);

        AztecCore::Barcode::ImageProcessor processor;
        AztecCore::Image::GrayBuf gray(f.pixels, f.width, f.height);
        roundtrip::Reading once, twice;
        once.result = processor.readAztecCamera(&gray, once.status);
        once.bytes = processor.getMessage();
        twice.result = processor.readAztecCamera(&gray, twice.status);
        twice.bytes = processor.getMessage();
        const roundtrip::Reading fresh = roundtrip::read(f, true);

        if (n.reads) {
            EXPECT_TRUE(roundtrip::readsPayload(f, once)) << what << ": " << once.status;
        }
        EXPECT_EQ(twice.result, once.result) << what;
        EXPECT_EQ(twice.status, once.status) << what;
        EXPECT_EQ(twice.bytes, once.bytes) << what;
        EXPECT_EQ(fresh.result, once.result) << what;
        EXPECT_EQ(fresh.status, once.status) << what;

        const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
        const std::vector<unsigned char> raw1 = reader->recognizeRawData(f.pixels, f.width, f.height);
        const std::vector<unsigned char> raw2 = reader->recognizeRawData(f.pixels, f.width, f.height);
        EXPECT_EQ(raw1, once.bytes) << what;
        EXPECT_EQ(raw2, raw1) << what;
    }
}

// Pairs where the earlier frame's search left the four-level image in a
// state that changed the later frame's reading (one of them from a read to
// a miss) while stages could see what an earlier frame left behind.
TEST(RepeatedRecognition, AFrameAfterAnotherReadsAsOnAFreshProcessor) {
    struct Pair {
        Case before, frame;
    };
    const Case spread = frameCase(1000, 12, 2, 78, 1.6, 7, -23, -63);
    const Pair pairs[] = {
        {frameCase(1006, 7, 5, 0, 1.7, 1, -25, -52), frameCase(1039, 7, 6, 34, 0.4, 0, 79, -52)},
        {spread, frameCase(1034, 7, 6, 34, 0.9, 0, -2, -61)},
        {spread, frameCase(1023, 1, 4, 76, 0.2, 3, 78, 46)},
        {spread, frameCase(1068, 2, 4, 86, 1.5, 3, 93, -57)},
    };
    for (const Pair& p : pairs) {
        const roundtrip::Frame before = roundtrip::render(p.before), frame = roundtrip::render(p.frame);
        ASSERT_TRUE(before.encoded && frame.encoded) << roundtrip::describe(p.frame);
        const std::string what = roundtrip::describe(p.frame) + " after " + roundtrip::describe(p.before);
        AztecCore::Barcode::ImageProcessor fresh, used;
        const roundtrip::Reading alone = readOn(fresh, frame);
        readOn(used, before);
        const roundtrip::Reading after = readOn(used, frame);
        EXPECT_EQ(after.result, alone.result) << what;
        EXPECT_EQ(after.status, alone.status) << what;
        EXPECT_EQ(after.bytes, alone.bytes) << what;
    }
}

}  // namespace
