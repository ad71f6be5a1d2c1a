// SPDX-License-Identifier: Apache-2.0
// Whole-reader round trips: libzint symbols of every layer count rendered
// into camera frames (rotated, mirrored, tilted, blurred, noisy) must read
// back byte for byte through recognize and recognizeRawData.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/roundtrip/RoundTripPlan.h"

namespace {

using roundtrip::Case;

#if defined(__SANITIZE_ADDRESS__)
constexpr int casesPerLayerCount = 1;  // bounded under the sanitizers
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int casesPerLayerCount = 1;
#else
constexpr int casesPerLayerCount = 3;
#endif
#else
constexpr int casesPerLayerCount = 3;
#endif

// Cases the reader misses today, by seed, with the reason. They must stay
// missed: the day one reads, this table is out of date and the test says so.
const std::map<uint32_t, const char*>& expectedMisses() {
    // none today: every planned case reads (with the second search pass)
    static const std::map<uint32_t, const char*> misses = {};
    return misses;
}

TEST(RoundTrip, EveryLayerCountReadsBackThroughTheReader) {
    int read = 0, missed = 0;
    for (const Case& c : roundtrip::plannedCases(casesPerLayerCount)) {
        std::string payload;
        const roundtrip::Outcome o = roundtrip::run(c, &payload);
        ASSERT_TRUE(o.encoded) << roundtrip::describe(c);
        const auto miss = expectedMisses().find(c.seed);
        if (miss == expectedMisses().end()) {
            EXPECT_TRUE(o.raw) << "recognizeRawData: " << roundtrip::describe(c);
            EXPECT_TRUE(o.text) << "recognize: " << roundtrip::describe(c);
            read += o.read();
        } else {
            // both entry points must still miss it, and give nothing wrong instead
            EXPECT_FALSE(o.raw || o.text) << "expected miss (" << miss->second
                                          << ") now reads: " << roundtrip::describe(c);
            ++missed;
        }
    }
    EXPECT_GT(read, 0);
    std::printf("read %d, expected misses %d\n", read, missed);
}

// The same payload through a mirrored frame and its unmirrored original.
TEST(RoundTrip, MirroredAndPlainFramesGiveTheSameBytes) {
    const int options[] = {3, 7, 12};
    for (const int option : options) {
        Case c;
        c.sizeOption = option;
        c.moduleSize = 5;
        c.angle = 20;
        c.seed = 77000u + static_cast<uint32_t>(option);
        std::string plain, mirrored;
        const roundtrip::Outcome a = roundtrip::run(c, &plain);
        c.mirrored = true;
        const roundtrip::Outcome b = roundtrip::run(c, &mirrored);
        EXPECT_TRUE(a.read()) << roundtrip::describe(c);
        EXPECT_TRUE(b.read()) << roundtrip::describe(c);
        EXPECT_EQ(plain, mirrored);
    }
}

}  // namespace
