// The whole recognition of one frame, twice on one image processor and twice
// on one reader: the second reading equals the first and a fresh one, for
// frames the first pass reads, frames only the second pass reads (its data
// retries included), and frames without a symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/barcode/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/RoundTripCase.h"
#include "tests/roundtrip/SecondPassFrames.h"

namespace {

using roundtrip::Case;

Case frameCase(uint32_t seed, int option, double ms, double angle) {
    Case c;
    c.blur = 0.3;
    c.noise = 2;
    c.seed = seed;
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = angle;
    return c;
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

}  // namespace
