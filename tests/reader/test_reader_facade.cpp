// SPDX-License-Identifier: Apache-2.0
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

using ZELBarcodeReader::ZelBarcodeReader;
using namespace vorlix_test;

namespace {

// The default render options have to give the 640 x 480 frame that the callers announce to the
// reader. EXPECT is used because ASSERT needs a function returning void; an empty matrix is
// reported with its payload and still goes on to renderFrame.
std::vector<uint8_t> symbolFrame(const std::string& payload, int size, RenderOptions o = {}) {
    ModuleMatrix m = encodeAztec(payload, size);
    EXPECT_FALSE(m.empty()) << payload;
    return renderFrame(m, o);
}

std::string asText(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(ReaderFacade, TextAndBytesAgree) {
    auto reader = ZelBarcodeReader::create();
    // C3 A9 is one two-byte UTF-8 character, while FF can occur in no UTF-8 text. Converting or
    // validating the text would alter the payload, so both calls have to pass the bytes through
    // unchanged.
    const std::string payload = "Boarding pass 0042 \xC3\xA9\xFF";
    const auto frame = symbolFrame(payload, 7);
    EXPECT_EQ(reader->recognize(frame, 640, 480), payload);
    EXPECT_EQ(asText(reader->recognizeRawData(frame, 640, 480)), payload);
}

TEST(ReaderFacade, OnlyTheFirstWidthTimesHeightBytesAreRead) {
    auto reader = ZelBarcodeReader::create();
    auto frame = symbolFrame("LUMA FIRST", 6);
    std::vector<uint8_t> withChroma = frame;
    // The buffer grows from 307200 to 460800 bytes; the excess has to be accepted, not raised as a
    // size mismatch.
    withChroma.resize(frame.size() * 3 / 2, 0);  // NV21: chroma after the luminance plane
    EXPECT_EQ(reader->recognize(withChroma, 640, 480), "LUMA FIRST");
}

TEST(ReaderFacade, CallsAreIndependent) {
    auto reader = ZelBarcodeReader::create();
    const auto a = symbolFrame("FIRST", 5), b = symbolFrame("SECOND", 7);
    // A blank frame between two symbols exposes a result kept from the previous call.
    const std::vector<uint8_t> blank(640 * 480, 220);
    EXPECT_EQ(reader->recognize(a, 640, 480), "FIRST");
    EXPECT_EQ(reader->recognize(blank, 640, 480), "");
    EXPECT_EQ(reader->recognize(b, 640, 480), "SECOND");
    EXPECT_EQ(reader->recognize(a, 640, 480), "FIRST");
}

TEST(ReaderFacade, BadSizesGiveEmptyResults) {
    auto reader = ZelBarcodeReader::create();
    const std::vector<uint8_t> frame(100, 128);
    // -100 times -100 is a positive 10000, so a test of the product alone would let that pair
    // through, and INT32_MIN times 2 overflows int. The sides have to be checked before they are
    // multiplied.
    for (auto wh : {std::pair<int, int>{0, 0}, {0, 10}, {10, 0}, {-1, 10}, {10, -5}, {-100, -100},
                    {INT32_MIN, 2}}) {
        EXPECT_EQ(reader->recognize(frame, wh.first, wh.second), "") << wh.first << "x" << wh.second;
        EXPECT_TRUE(reader->recognizeRawData(frame, wh.first, wh.second).empty());
    }
    EXPECT_EQ(reader->recognize({}, 0, 0), "");
}

TEST(ReaderFacade, ShortFrameRaisesTheImageError) {
    auto reader = ZelBarcodeReader::create();
    const std::vector<uint8_t> frame(640 * 480 - 1, 200);
    EXPECT_THROW(reader->recognize(frame, 640, 480), std::invalid_argument);
    EXPECT_THROW(reader->recognizeRawData(frame, 640, 480), std::invalid_argument);
    // The product is 4900000000, beyond a 32-bit int. This frame is also too short, so the text
    // expected below shows that the pixel limit is tested before the length.
    EXPECT_THROW(reader->recognize(frame, 70000, 70000), std::invalid_argument);
    // the reader's own exception type, its text in the caller's terms
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{640, 480}, "recognize: the frame holds 307199 bytes; 640 x 480 pixels need 307200"},
        {{70000, 70000}, "recognize: 70000 x 70000 pixels are more than 2^31 - 1"},
    };
    for (const auto& c : cases) {
        try {
            reader->recognizeRawData(frame, c.first.first, c.first.second);
            ADD_FAILURE() << "no error for " << c.second;
        } catch (const ZELBarcodeReader::ReadError& e) {
            EXPECT_STREQ(e.what(), c.second);
        }
    }
}

TEST(ReaderFacade, FramesWithoutSymbolGiveEmptyResults) {
    auto reader = ZelBarcodeReader::create();
    const unsigned seed = 7;
    std::mt19937 rng(seed);
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {7, 5}, {31, 17}, {64, 64}, {640, 480}, {1280, 720},
                                         {4000, 3000}};
    for (auto [w, h] : sizes) {
        const size_t n = static_cast<size_t>(w) * h;
        std::vector<uint8_t> noise(n), black(n, 0), white(n, 255), stripes(n);
        for (auto& v : noise) v = static_cast<uint8_t>(rng());
        // Vertical bands three pixels wide: columns 0 to 2 are black, 3 to 5 white, 6 to 8 black.
        // At widths 1 and 2 the picture is all black.
        for (size_t i = 0; i < n; ++i) stripes[i] = ((i % w) / 3) % 2 ? 255 : 0;
        for (const auto* f : {&noise, &black, &white, &stripes})
            EXPECT_EQ(reader->recognize(*f, w, h), "") << "SEED=" << seed << " " << w << "x" << h;
    }
}

TEST(ReaderFacade, ReadersOnDifferentThreadsAreIndependent) {
    struct Job {
        std::string payload;
        // Size 0 marks a job without a symbol: it gets a uniform frame and expects the empty
        // payload.
        int size;
        std::vector<uint8_t> frame;
    };
    std::vector<Job> jobs = {{"THREAD ONE", 10, {}}, {"thread two 2", 3, {}}, {"Thread-3: 333", 6, {}},
                             {"FOUR 4444 four", 9, {}}, {"", 0, {}}};
    for (Job& j : jobs)
        j.frame = j.size ? symbolFrame(j.payload, j.size) : std::vector<uint8_t>(640 * 480, 200);
    // Each thread counts in its own int, so no lock is needed; elements of a vector<bool> could
    // share a byte.
    std::vector<int> wrong(jobs.size(), 0);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (size_t t = 0; t < jobs.size(); ++t)
        threads.emplace_back([&, t] {
            auto reader = ZelBarcodeReader::create();
            for (int round = 0; round < 4; ++round) {
                if (reader->recognize(jobs[t].frame, 640, 480) != jobs[t].payload) ++wrong[t];
                if (asText(reader->recognizeRawData(jobs[t].frame, 640, 480)) != jobs[t].payload) ++wrong[t];
            }
        });
    // The counts may be read only after the joins, and destroying a joinable std::thread would
    // terminate the program.
    for (auto& th : threads) th.join();
    for (size_t t = 0; t < jobs.size(); ++t) EXPECT_EQ(wrong[t], 0) << "job " << t << " " << jobs[t].payload;
}
