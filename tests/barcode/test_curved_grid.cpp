// SPDX-License-Identifier: Apache-2.0
// Symbols wrapped round a cylinder: the curved mapping follows the renderer's
// cylinder exactly, and such symbols, compact and full-range, read back
// through the camera path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/common/Constants.h"
#include "core/passes/curved_surfaces/CurvedGrid.h"
#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::CurvedMapping;
using AztecCore::Barcode::ImageProcessor;
using AztecCore::Math::PointF;

using AztecCore::Common::kPi;

TEST(CurvedGrid, MappingFollowsACylinderAlongEitherAxis) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("CURVE", 9);
    ASSERT_FALSE(m.empty());
    for (const double arc : {0.0, 60.0, 110.0})
        for (const int quarterTurns : {0, 1}) {
            SCOPED_TRACE("arc " + std::to_string(arc) + ", quarter turns " + std::to_string(quarterTurns));
            vorlix_test::RenderOptions o;
            o.moduleSize = 4.5;
            o.angleDeg = 90.0 * quarterTurns;
            o.cylinderArcDeg = arc;
            // the plane part: the renderer's scale and turn about the frame centre
            CurvedMapping c;
            c.axis = quarterTurns;
            c.curvature = arc * kPi / 180.0 / m.width;
            const double ca = std::cos(o.angleDeg * kPi / 180.0), sa = std::sin(o.angleDeg * kPi / 180.0);
            // module x along the curve runs along the image direction (ca, sa); after a
            // quarter turn the curve runs along module y of an image-aligned grid
            if (quarterTurns == 0) {
                c.plane.a = o.moduleSize * ca, c.plane.b = -o.moduleSize * sa;
                c.plane.d = o.moduleSize * sa, c.plane.e = o.moduleSize * ca;
            } else {
                c.plane.a = -o.moduleSize * sa, c.plane.b = o.moduleSize * ca;
                c.plane.d = o.moduleSize * ca, c.plane.e = o.moduleSize * sa;
            }
            c.plane.c = o.width / 2.0, c.plane.f = o.height / 2.0;
            for (const double along : {-18.0, -7.5, 0.0, 4.0, 18.0})
                for (const double across : {-18.0, 0.0, 11.0}) {
                    double x = 0, y = 0;
                    vorlix_test::moduleToImage(m, o, along, across, x, y);
                    const PointF p = quarterTurns == 0 ? c.map(along, across) : c.map(across, along);
                    EXPECT_NEAR(p.x, x, 1e-6) << along << " " << across;
                    EXPECT_NEAR(p.y, y, 1e-6) << along << " " << across;
                }
        }
}

TEST(CurvedGrid, SymbolsOnCylindersReadBack) {
    struct Case {
        int sizeOption;  // zint: 1-4 compact, 5-36 full-range with 1-32 layers
        double arc, angle, moduleSize;
        int width, height;
    };
    const Case cases[] = {
        {1, 90, 3, 6.0, 640, 480},     {2, 75, 92, 5.5, 640, 480},    {4, 60, -4, 5.0, 640, 480},
        {3, 85, 88, 5.0, 640, 480},    {6, 90, 2, 5.0, 640, 480},     {10, 80, 95, 4.5, 640, 480},
        {14, 75, 5, 5.0, 640, 480},    {14, 90, 90, 5.0, 640, 480},   {19, 70, -6, 4.5, 640, 480},
        {19, 88, 87, 4.0, 640, 480},   {26, 80, 4, 5.0, 1280, 720},   {32, 85, 92, 5.0, 1920, 1080},
    };
    for (const Case& c : cases) {
        // the payload grows with the symbol, so that the outer layers hold data
        std::string payload = "C" + std::to_string(c.sizeOption) + "-";
        for (int i = 0; i < 5 * c.sizeOption; ++i) payload += static_cast<char>('0' + (i * 7 + c.sizeOption) % 10);
        SCOPED_TRACE("size " + std::to_string(c.sizeOption) + ", arc " + std::to_string(c.arc) + ", angle " +
                     std::to_string(c.angle));
        const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, c.sizeOption);
        ASSERT_FALSE(m.empty());
        vorlix_test::RenderOptions o;
        o.width = c.width;
        o.height = c.height;
        o.moduleSize = c.moduleSize;
        o.angleDeg = c.angle;
        o.cylinderArcDeg = c.arc;
        o.shading = 0.4;
        const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
        AztecCore::Image::GrayBuf gray(frame.data(), c.width, c.height);
        ImageProcessor ip;
        std::string status;
        EXPECT_EQ(ip.readAztecCamera(&gray, status), 2) << status;
        EXPECT_EQ(ip.getMessageString(), payload);
    }
}

}  // namespace
