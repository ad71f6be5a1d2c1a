// SPDX-License-Identifier: Apache-2.0
// The second search pass through the image processor: it reads frames the
// first pass misses by design, leaves every frame the first pass reads as
// it was (bytes and status text), and finds nothing where there is no Aztec
// symbol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/roundtrip/SecondPassFrames.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using roundtrip::Case;

// Blur and noise are fixed at a mild level so that module size, angle and option decide whether a
// frame reads. The offsets keep the defaults of Case; callers that want an off-centre symbol set
// them on the returned value.
Case sweepCase(uint32_t seed, int option, double ms, double angle, bool mirrored = false) {
    Case c;
    c.blur = 0.3;
    c.noise = 2;
    c.seed = seed;
    c.sizeOption = option;
    c.moduleSize = ms;
    c.angle = angle;
    c.mirrored = mirrored;
    return c;
}

// Each frame is rendered once and read twice, first with the second pass off and then with it on.
// A case the first pass starts to read fails here as well, because it would no longer show what
// the second pass adds.
TEST(SecondPass, ReadsWhatTheFirstPassMissesByDesign) {
    struct Named {
        const char* limit;
        Case c;
    };
    std::vector<Named> cases = {
        {"compact, leaked full-range fill", sweepCase(102040, 2, 4, 0)},
        {"compact, leaked full-range fill", sweepCase(102044, 2, 4, 60)},
        {"compact, leaked full-range fill", sweepCase(102042, 2, 4, 30)},
        {"modules too large for the centre window", sweepCase(220050, 5, 20, 0)},
        {"modules too large for the centre window", sweepCase(217057, 5, 17, 35)},
        {"two ring corners in one quadrant at 45 degrees", sweepCase(345074, 7, 4, 45)},
        {"2 px modules sampled half a pixel off", sweepCase(202054, 5, 2, 20)},
        {"2 px modules sampled half a pixel off", sweepCase(202057, 5, 2, 35)},
    };
    for (const int option : {5, 6}) {  // centred 24 px up and right: a start point never tried
        // The option goes into the seed so that the two frames get different ones: 413053 for
        // option 5 and 413063 for option 6.
        Case c = sweepCase(413003u + 10u * static_cast<uint32_t>(option), option, 3, 10);
        c.offsetX = 24;
        c.offsetY = -24;
        cases.push_back({"start point (+24, -24) never tried", c});
    }
    for (const Named& n : cases) {
        const roundtrip::Frame f = roundtrip::render(n.c);
        ASSERT_TRUE(f.encoded) << roundtrip::describe(n.c);
        const roundtrip::Reading first = roundtrip::read(f, false);
        EXPECT_FALSE(roundtrip::readsPayload(f, first))
            << "the first pass alone now reads it (" << n.limit << "): " << roundtrip::describe(n.c);
        const roundtrip::Reading both = roundtrip::read(f, true);
        EXPECT_TRUE(roundtrip::readsPayload(f, both))
            << n.limit << ": result " << both.result << " " << both.status << " " << roundtrip::describe(n.c);
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test; a status with the phrase further in gives npos and fails.
        EXPECT_EQ(both.status.rfind("Read data (", 0), 0u) << both.status;
    }
}

TEST(SecondPass, FramesTheFirstPassReadsStayAsTheyWere) {
    // A spread of the sweep frames: compact and full-range, small and large
    // modules, turned, mirrored and off-centre.
    std::vector<Case> cases;
    uint32_t seed = 500000;
    for (const int option : {1, 2, 3, 4, 5, 7, 14})
        for (const double ms : {3.0, 5.0, 8.0})
            for (const double angle : {0.0, 20.0, 44.0, 70.0}) {
                // Counted up before the size filter below, so a frame's seed, and the mirroring
                // and offsets derived from it, depend only on its place in the loops. Adding a
                // value to one of the lists shifts the seeds of the frames after it.
                ++seed;
                Case c = sweepCase(seed, option, ms, angle, seed % 2 == 0);
                // The remainder becomes an int before the subtraction, since an unsigned 0 - 2
                // would wrap. The x offsets run from -24 to 24 in steps of 12 and the y offsets
                // are -20, 0 or 20; seed 500001 gives (-12, -20).
                c.offsetX = static_cast<double>(static_cast<int>(seed % 5) - 2) * 12.0;
                c.offsetY = static_cast<double>(static_cast<int>(seed % 3) - 1) * 20.0;
                // Diagonal of the symbol with two modules of margin on each side, which bounds its
                // extent at any angle. A side of 19 modules at 8 px gives 23 * 8 * 1.414, about
                // 260, and is kept; at 8 px sides above 37 modules are dropped. The offsets are
                // not part of this bound.
                const double side = (roundtrip::symbolSide(option) + 4) * ms * std::sqrt(2.0);
                if (side < 470) cases.push_back(c);
            }
    int readByFirst = 0, gained = 0;
    for (const Case& c : cases) {
        const roundtrip::Frame f = roundtrip::render(c);
        ASSERT_TRUE(f.encoded) << roundtrip::describe(c);
        const roundtrip::Reading first = roundtrip::read(f, false);
        const roundtrip::Reading both = roundtrip::read(f, true);
        if (first.result == 2) {
            // the second pass never runs: the same result, bytes and text
            EXPECT_EQ(first.result, both.result) << roundtrip::describe(c);
            EXPECT_EQ(first.status, both.status) << roundtrip::describe(c);
            EXPECT_EQ(first.bytes, both.bytes) << roundtrip::describe(c);
            // Counted rather than asserted: a first-pass read with the wrong payload only lowers
            // the total checked after the loop.
            readByFirst += roundtrip::readsPayload(f, first);
        } else if (first.result == 1 && both.result == 1) {
            // found but not read by either: the first pass's outcome stands
            EXPECT_EQ(first.status, both.status) << roundtrip::describe(c);
            EXPECT_TRUE(both.bytes.empty()) << roundtrip::describe(c);
        } else if (both.result == 0) {
            // read by neither: the status still describes the first pass's search
            EXPECT_EQ(first.status, both.status) << roundtrip::describe(c);
        } else {
            // Reached when the second pass got further than the first: from 0 to 1 or 2, or from 1
            // to 2. Data that was read must be the payload, while a result of 1 is accepted
            // without a check.
            gained += roundtrip::readsPayload(f, both);
            if (both.result == 2) {
                EXPECT_TRUE(roundtrip::readsPayload(f, both)) << roundtrip::describe(c);
            }
        }
    }
    // Without this the loop could pass with hardly any frame taking the branch that compares
    // bytes.
    EXPECT_GT(readByFirst, static_cast<int>(cases.size()) / 2);
    std::printf("%zu frames: %d read by the first pass, %d more by the second\n", cases.size(), readByFirst,
                gained);
}

// Frames without an Aztec symbol, 640 x 480.
std::vector<std::pair<std::string, std::vector<unsigned char>>> framesWithoutAztec() {
    const int w = 640, h = 480;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> frames;
    // One buffer serves all the drawn patterns. push_back stores a copy, so each pattern has to
    // overwrite every pixel before it is added.
    std::vector<unsigned char> f(static_cast<size_t>(w) * h);
    // The fixed seed gives the same frames on every run. The clutter below draws from the same
    // generator after the noise, so an extra draw in between would change it.
    std::mt19937 rng(4242);
    for (auto& v : f) v = static_cast<unsigned char>(rng() & 0xff);
    frames.push_back({"uniform noise", f});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>((x * 255) / w);
    frames.push_back({"horizontal gradient", f});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance reaches 400 in the corners, hence the clamp to 255 before the cast.
            const double d = std::hypot(x - 320.0, y - 240.0);
            f[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(d > 255 ? 255 : d);
        }
    frames.push_back({"radial gradient", f});
    // text-like clutter: rows of small dark strokes of random widths
    std::fill(f.begin(), f.end(), static_cast<unsigned char>(225));
    for (int line = 20; line + 14 < h; line += 22)
        for (int x = 10; x < w - 10;) {
            // Strokes are 3 to 9 px wide with gaps of 2 to 7 px, and about two thirds of their
            // pixels are set dark.
            const int glyph = 3 + static_cast<int>(rng() % 7);
            for (int yy = line; yy < line + 12; ++yy)
                for (int xx = x; xx < x + glyph && xx < w; ++xx)
                    if ((rng() % 3) != 0) f[static_cast<size_t>(yy) * w + xx] = 35;
            x += glyph + 2 + static_cast<int>(rng() % 6);
        }
    frames.push_back({"text-like clutter", f});
    // concentric squares that are not a bullseye: too many even rings, no mode message
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The larger of the two axis distances makes the rings square. Each is 6 px wide,
            // except that ring 0 spans -5 to 5 and forms a dark centre of 11 x 11 px; they
            // continue to the frame's edge.
            const int ring = std::max(std::abs(x - 320), std::abs(y - 240)) / 6;
            f[static_cast<size_t>(y) * w + x] = ring % 2 ? 220 : 30;
        }
    frames.push_back({"concentric squares", f});
    const std::pair<int, const char*> others[] = {{vorlix_test::symbologyQr(), "QR"},
                                                 {vorlix_test::symbologyDataMatrix(), "Data Matrix"}};
    for (const auto& o : others)
        for (const double ms : {3.0, 6.0, 10.0})
            for (const double angle : {0.0, 45.0}) {
                const vorlix_test::ModuleMatrix m = vorlix_test::encodeSymbology(o.first, "vorlix second pass 0123456789");
                // Width and height stay at their defaults, which must be 640 x 480 because the
                // test reads every frame at that size.
                vorlix_test::RenderOptions ro;
                ro.moduleSize = ms;
                ro.angleDeg = angle;
                const std::vector<uint8_t> px = vorlix_test::renderFrame(m, ro);
                frames.push_back({std::string(o.second) + " " + std::to_string(static_cast<int>(ms)) + " px " +
                                      std::to_string(static_cast<int>(angle)) + " deg",
                                  std::vector<unsigned char>(px.begin(), px.end())});
            }
    return frames;
}

TEST(SecondPass, NothingReadWithoutAnAztecSymbol) {
    for (const auto& frame : framesWithoutAztec()) {
        const roundtrip::Reading r = roundtrip::readPixels(frame.second, 640, 480, true);
        // Stricter than no data: a result of 1, a symbol found but not read, fails too.
        EXPECT_EQ(r.result, 0) << frame.first << ": " << r.status;
        EXPECT_TRUE(r.bytes.empty()) << frame.first;
    }
}

}  // namespace
