// SPDX-License-Identifier: Apache-2.0
// The golden readings are only comparable between builds that draw the
// same frames. A build that draws others (a compiler that takes a call's
// random draws in another order, as GCC does on aarch64) shows here by the
// pixels' hash, where most of its readings would still agree and hide it.
// Text clutter only: drawn with integers alone, so every ABI must give
// these bytes, and its vertical strokes draw two edges in one statement.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/EvalCorpus.h"
#include "tools/golden/ReadResultLine.h"

namespace {

struct FrameCase {
    uint64_t seed;
    int index;
    int width, height;
    uint64_t pixelHash;
};

TEST(CorpusFrames, TextClutterIsTheSameOnEveryBuild) {
    const FrameCase cases[] = {
        {1, 0, 640, 480, 0xe2632109f04b0121ull},
        {1, 41, 1280, 720, 0xfd9ba913e34d079cull},
        {1, 44, 1280, 720, 0xee7953e0c8850767ull},
        {2, 25, 1280, 720, 0x7497d7dab72c8495ull},
    };
    const int category = vorlix_eval::EvalCorpus::findCategory("no symbol: text clutter");
    ASSERT_GE(category, 0);
    for (const FrameCase& c : cases) {
        const vorlix_eval::Frame f = vorlix_eval::EvalCorpus(c.seed).makeFrame(category, c.index);
        EXPECT_EQ(f.width, c.width) << "seed " << c.seed << " index " << c.index;
        EXPECT_EQ(f.height, c.height) << "seed " << c.seed << " index " << c.index;
        EXPECT_EQ(vorlix_golden::fnv1a(f.pixels.data(), f.pixels.size()), c.pixelHash)
            << "seed " << c.seed << " index " << c.index;
    }
}

}  // namespace
