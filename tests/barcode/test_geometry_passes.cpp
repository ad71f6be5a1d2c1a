// SPDX-License-Identifier: Apache-2.0
// The geometry passes through the camera path: symbols far from the frame
// centre are found by the whole-frame ring search and read; with a readable
// symbol at the centre as well, the centre one is what the reader returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::ImageProcessor;

// The tests fill this by position, as in {2, 4.0, 0, -200, -150}, so the order of the fields
// matters. Offsets are counted from the frame centre, negative ones to the left and up.
struct Placed {
    int sizeOption;
    double moduleSize, angle, offsetX, offsetY;
};

std::vector<uint8_t> render(const vorlix_test::ModuleMatrix& m, const Placed& p, int width, int height) {
    vorlix_test::RenderOptions o;
    o.width = width;
    o.height = height;
    o.moduleSize = p.moduleSize;
    o.angleDeg = p.angle;
    o.offsetX = p.offsetX;
    o.offsetY = p.offsetY;
    return vorlix_test::renderFrame(m, o);
}

std::string read(const std::vector<uint8_t>& frame, int width, int height, int& result) {
    AztecCore::Image::GrayBuf gray(frame.data(), width, height);
    // The buffer is built on the caller's pixels, which stay alive for the whole call. A new
    // ImageProcessor for each read keeps the state of one frame from reaching the next.
    ImageProcessor ip;
    std::string status;
    result = ip.readAztecCamera(&gray, status);
    return ip.getMessageString();
}

TEST(GeometryPasses, SymbolsFarFromTheCentreRead) {
    struct Case {
        int width, height;
        Placed symbol;
    };
    // Each symbol has to lie wholly inside its frame. In the first case size 2 is 19 modules, at 4
    // pixels 76 wide, centred at 320 - 200 = 120 and 240 - 150 = 90, so it covers about 82 to 158
    // by 52 to 128.
    const Case cases[] = {
        {640, 480, {2, 4.0, 0, -200, -150}},     {640, 480, {7, 3.6, 33, 170, 110}},
        {1280, 720, {12, 4.5, 200, -420, 160}},  {1280, 720, {1, 5.0, 90, 480, -250}},
        {1920, 1080, {20, 4.0, 300, 600, 250}},  {1920, 1080, {4, 6.0, 12, -700, -380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.symbol.sizeOption) + " at " + std::to_string(c.symbol.offsetX) + "/" +
                     std::to_string(c.symbol.offsetY));
        const std::string payload = "OFF CENTRE " + std::to_string(c.symbol.sizeOption);
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.symbol.sizeOption);
        ASSERT_FALSE(m.empty());
        // Starting from 0 makes sure that the 2 expected below was written by this read.
        int result = 0;
        EXPECT_EQ(read(render(m, c.symbol, c.width, c.height), c.width, c.height, result), payload);
        EXPECT_EQ(result, 2);
    }
}

TEST(GeometryPasses, TheCentreSymbolWinsOverOneElsewhere) {
    const int width = 1280, height = 720;
    const Placed centre{3, 4.0, 10, 0, 0}, elsewhere{3, 4.0, 0, -450, -200};
    const vorlix_test::ModuleMatrix a = vorlix_test::encodeAztec("CENTRE", centre.sizeOption);
    const vorlix_test::ModuleMatrix b = vorlix_test::encodeAztec("ELSEWHERE", elsewhere.sizeOption);
    std::vector<uint8_t> frame = render(a, centre, width, height);
    const std::vector<uint8_t> other = render(b, elsewhere, width, height);
    // Keeping the darker pixel lays both symbols into one frame, because the light background of
    // one never covers dark modules of the other. Both frames must have the same dimensions for
    // the shared index, and the symbols must not overlap: each is 23 * 4 = 92 pixels wide, and
    // their centres are 450 pixels apart along x.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = std::min(frame[i], other[i]);
    int result = 0;
    EXPECT_EQ(read(frame, width, height, result), "CENTRE");
    // the other symbol alone is read where it is
    EXPECT_EQ(read(other, width, height, result), "ELSEWHERE");
}

}  // namespace
