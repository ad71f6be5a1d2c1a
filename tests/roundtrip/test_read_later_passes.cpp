// SPDX-License-Identifier: Apache-2.0
// The read entry point on symbols that only the passes after the first
// read (light on dark, no quiet zone, blurred): the same content and corners
// as a symbol the first pass reads, although some of these passes read a
// crop of their own.
#include <gtest/gtest.h>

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

struct LaterCase {
    const char* what;
    int sizeOption;
    RenderOptions render;
    double cornerTolerance;  // modules
    bool fillFrame = false;  // the frame is the symbol alone, without a quiet zone
};

std::vector<LaterCase> laterCases() {
    std::vector<LaterCase> cases;
    RenderOptions o;
    o.moduleSize = 5;
    o.offsetX = 37;
    o.offsetY = -23;
    o.dark = 220;  // light modules on a dark ground
    o.light = 30;
    cases.push_back({"light on dark", 3, o, 1.0});
    o.angleDeg = 160;
    cases.push_back({"light on dark, turned", 7, o, 1.0});
    o = RenderOptions();
    o.moduleSize = 6;
    o.dark = 220;
    o.light = 30;
    cases.push_back({"without a quiet zone, light on dark", 4, o, 1.0, true});
    o.dark = 30;
    o.light = 220;
    cases.push_back({"without a quiet zone", 4, o, 1.0, true});
    o = RenderOptions();
    o.moduleSize = 6;
    o.offsetY = 17;
    o.blurSigma = 0.5 * o.moduleSize;
    cases.push_back({"blurred", 8, o, 1.0});
    return cases;
}

TEST(ReadLaterPasses, ContentAndCornersAsForAnyRead) {
    const std::string text = "Grüße aus Köln, Straße 7 — 2026";
    auto reader = ZelBarcodeReader::create();
    for (const LaterCase& c : laterCases()) {
        const ModuleMatrix m = encodeAztecEci(text, 26, c.sizeOption);
        ASSERT_GT(m.width, 0) << c.what;
        RenderOptions o = c.render;
        if (c.fillFrame) o.width = o.height = static_cast<int>(m.width * o.moduleSize);
        const std::vector<uint8_t> frame = renderFrame(m, o);
        // the case needs a later pass: the first reads nothing of it
        AztecCore::Image::GrayBuf gray(frame, o.width, o.height);
        AztecCore::Barcode::ImageProcessor firstPass;
        firstPass.setSecondPass(false);
        std::string status;
        EXPECT_NE(firstPass.readAztecCamera(&gray, status), 2) << c.what;
        ImageView view;
        view.data = frame.data();
        view.size = frame.size();
        view.width = o.width;
        view.height = o.height;
        view.rowStride = o.width;
        const ReadResult r = reader->read(view);
        ASSERT_EQ(r.status, ReadStatus::Read) << c.what;
        EXPECT_EQ(r.text, text) << c.what;
        EXPECT_TRUE(r.textExact) << c.what;
        ASSERT_FALSE(r.eciSegments.empty()) << c.what;
        EXPECT_EQ(r.eciSegments.front().eci, 26) << c.what;
        EXPECT_EQ(r.size, m.width) << c.what;
        ASSERT_TRUE(r.cornersKnown) << c.what;
        const double e = m.width / 2.0;
        const double symbolCorner[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
        for (int k = 0; k < 4; ++k) {
            double x = 0, y = 0;
            moduleToImage(m, o, symbolCorner[k][0], symbolCorner[k][1], x, y);
            const double tolerance = c.cornerTolerance * o.moduleSize;
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].x, x, tolerance) << c.what << " corner " << k;
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].y, y, tolerance) << c.what << " corner " << k;
        }
    }
}

}  // namespace
