// SPDX-License-Identifier: Apache-2.0
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/image/GrayBuf.h"

using AztecCore::Image::GrayBuf;

namespace {

std::vector<unsigned int> resampleRowTo(const std::vector<unsigned char>& row, int n) {
    GrayBuf src(row, static_cast<int>(row.size()), 1);
    GrayBuf dst;
    dst.setSize(n, 1);
    dst.clear(77);
    dst.resampleBinaryImage(&src);
    std::vector<unsigned int> out;
    for (int x = 0; x < n; ++x) out.push_back(dst.get(x, 0));
    return out;
}

using Row = std::vector<unsigned int>;

}  // namespace

TEST(GrayBufResample, RowsOfTheExamples) {
    struct Case {
        std::vector<unsigned char> row;
        int n;
        Row expected;
    };
    const Case cases[] = {
        // rising edge at (2 - 0.5) / 4 = 0.375, reached before pixel 3 (3 / 8)
        {{0, 0, 255, 255}, 8, {0, 0, 0, 255, 255, 255, 255, 255}},
        // (3 - 0.5) * (1 / 6) in single precision lies just above 5 / 12
        {{0, 0, 0, 255, 255, 255}, 12, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}},
        {{90, 90, 90}, 7, {90, 90, 90, 90, 90, 90, 90}},
        // a gradient becomes one step at its weighted centre (k = 2 -> 0.375)
        {{0, 85, 170, 255}, 8, {0, 0, 0, 255, 255, 255, 255, 255}},
        // a light bar: one rising and one falling edge
        {{200, 200, 10, 10, 200, 200}, 6, {200, 200, 10, 10, 200, 200}},
        {{10, 200}, 1, {10}},
        // the edge sits half a source pixel early: (1 - 0.5) / 2 = 1 / 4
        {{10, 200}, 4, {10, 200, 200, 200}},
        // shrinking keeps the two-level values
        {{0, 0, 0, 0, 255, 255, 255, 255}, 2, {0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(resampleRowTo(c.row, c.n), c.expected) << "to " << c.n;
}

TEST(GrayBufResample, EdgesAndTheirPositions) {
    GrayBuf g;
    g.initResample(6);
    GrayBuf src(std::vector<unsigned char>{0, 0, 0, 255, 255, 255}, 6, 1);
    GrayBuf dst;
    dst.setSize(12, 1);
    g.resampleRow(&src, &dst, 0);
    EXPECT_EQ(dst.get(5, 0), 0u);
    EXPECT_EQ(dst.get(6, 0), 255u);

    // zeros do not close a group; a falling run closes the rising one
    GrayBuf bar(std::vector<unsigned char>{0, 100, 100, 200, 50, 0, 0, 30}, 8, 1);
    GrayBuf out;
    out.setSize(8, 1);
    g.initResample(8);
    g.resampleRow(&bar, &out, 0);
    // rising run: steps 100 at k 1 and 100 at k 3 -> centre 2 -> (1.5) / 8
    // falling run: -150 at 4, -50 at 5 -> 4.25 -> 3.75 / 8; rising 30 at 7
    const Row expected{0, 0, 200, 200, 0, 0, 0, 30};
    Row got;
    for (int x = 0; x < 8; ++x) got.push_back(out.get(x, 0));
    EXPECT_EQ(got, expected);  // the last edge (6.5 / 8) is reached at pixel 7
}

TEST(GrayBufResample, LastEdgeReachedOnlyWhenItFits) {
    // edge at (7 - 0.5) / 8 = 0.8125; pixel 7 of 8 sits at 0.875
    Row r = resampleRowTo({0, 0, 0, 0, 0, 0, 0, 30}, 8);
    EXPECT_EQ(r.back(), 30u);
    EXPECT_EQ(r[6], 0u);
}

TEST(GrayBufResample, TwoLevelImagesStayTwoLevelInBothDirections) {
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 20; ++trial) {
        const uint32_t seed = rng();
        std::mt19937 r(seed);
        const int w = 3 + static_cast<int>(r() % 20);
        const int h = 3 + static_cast<int>(r() % 20);
        std::vector<unsigned char> px(static_cast<size_t>(w) * h);
        for (auto& p : px) p = (r() % 2) ? 220 : 30;
        GrayBuf src(px, w, h);
        const int W = w * (1 + static_cast<int>(r() % 4)) + static_cast<int>(r() % 3);
        const int H = h * (1 + static_cast<int>(r() % 4)) + static_cast<int>(r() % 3);
        GrayBuf big;
        big.setSize(W, H);
        big.resampleBinaryImage(&src);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned int v = big.get(x, y);
                ASSERT_TRUE(v == 30u || v == 220u) << "SEED=" << seed << " at " << x << "," << y;
            }
        // an integer enlargement keeps every pixel: edges land half a source
        // pixel early, so pixel k covers [(k - 0.5) f, (k + 0.5) f)
        if (W % w == 0 && H % h == 0) {
            const int fx = W / w, fy = H / h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(big.get(x * fx, y * fy), src.get(x, y))
                        << "SEED=" << seed << " module " << x << "," << y;
        }
    }
}

TEST(GrayBufResample, BadArgumentsAreRefused) {
    GrayBuf g;
    GrayBuf src(std::vector<unsigned char>(6, 1), 3, 2);
    GrayBuf dst;
    dst.setSize(5, 5);
    EXPECT_THROW(g.resampleRow(&src, &dst, 0), std::invalid_argument);  // no initResample
    g.initResample(4);
    EXPECT_THROW(g.resampleRow(&src, &dst, 0), std::invalid_argument);  // length differs
    g.initResample(3);
    EXPECT_THROW(g.resampleRow(&src, &dst, 2), std::out_of_range);
    EXPECT_THROW(g.resampleRow(&src, &dst, -1), std::out_of_range);
    EXPECT_THROW(g.resampleRow(nullptr, &dst, 0), std::invalid_argument);
    EXPECT_THROW(g.initResample(-1), std::invalid_argument);
    g.initResample(2);
    EXPECT_THROW(g.resampleCol(&src, &dst, 3), std::out_of_range);
    EXPECT_NO_THROW(g.resampleCol(&src, &dst, 2));
    EXPECT_THROW(dst.resampleBinaryImage(nullptr), std::invalid_argument);
    GrayBuf empty;
    dst.clear(9);
    dst.resampleBinaryImage(&empty);  // nothing to resample: left as it was
    EXPECT_EQ(dst.get(4, 4), 9u);
    empty.resampleBinaryImage(&src);
    EXPECT_FALSE(empty.isValid());
}

// The whole-image resampler must give what the row and column steps give,
// whether it keeps its row pass as edges (blocks of modules: few edges a
// row) or as pixels (pixel noise shrunk: more edges than a quarter of its
// pixels).
TEST(GrayBufResample, WholeImageEqualsRowThenColumnSteps) {
    enum class Source { Mixed, Modules, Noise };
    std::mt19937 rng(777);
    for (const Source kind : {Source::Mixed, Source::Modules, Source::Noise}) {
        for (int trial = 0; trial < 10; ++trial) {
            const uint32_t seed = rng();
            std::mt19937 r(seed);
            const int w = 1 + static_cast<int>(r() % 90);
            const int h = 1 + static_cast<int>(r() % 90);
            const int module = 3 + static_cast<int>(r() % 6);
            std::vector<unsigned char> px(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    unsigned char& p = px[static_cast<size_t>(y) * w + x];
                    if (kind == Source::Modules) {
                        const uint32_t cell = static_cast<uint32_t>((x / module) * 7919 + (y / module) * 104729) ^ seed;
                        p = static_cast<unsigned char>((cell >> 3) % 2 * 255);
                        if (x % module == 0 && r() % 3 == 0) p = static_cast<unsigned char>(r() % 256);
                    } else {
                        p = static_cast<unsigned char>(kind == Source::Noise || r() % 4 == 0 ? r() % 256
                                                                                          : (r() % 2) * 255);
                    }
                }
            GrayBuf src(px, w, h);
            const int W = kind == Source::Modules ? w * (1 + static_cast<int>(r() % 4)) + static_cast<int>(r() % 5)
                          : kind == Source::Noise ? 1 + static_cast<int>(r() % (w / 2 + 1))
                                                  : 1 + static_cast<int>(r() % 200);
            const int H = 1 + static_cast<int>(r() % 200);
            GrayBuf whole;
            whole.setSize(W, H);
            whole.resampleBinaryImage(&src);

            GrayBuf steps, rows, out;
            rows.setSize(W, h);
            out.setSize(W, H);
            steps.initResample(w);
            for (int y = 0; y < h; ++y) steps.resampleRow(&src, &rows, y);
            steps.initResample(h);
            for (int x = 0; x < W; ++x) steps.resampleCol(&rows, &out, x);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(whole.get(x, y), out.get(x, y))
                        << "SEED=" << seed << " kind " << static_cast<int>(kind) << " at " << x << "," << y;
        }
    }
}

// Edges taken once enlarge to every size as the image itself does; a limit
// they pass is refused and leaves no edges; edges that do not fit together
// are refused.
TEST(GrayBufResample, RowEdgesTakenOnceServeEverySize) {
    std::mt19937 r(4242);
    const int w = 37, h = 23;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = ((x / 4 + y / 3) % 3 == 0 ? 255 : 0);
    px[5] = 128;
    GrayBuf src(px, w, h);
    GrayBuf taker;
    AztecCore::Image::ResampleRows rows;
    ASSERT_TRUE(taker.resampleEdgesOf(&src, rows, 2 * px.size()));
    EXPECT_EQ(rows.width, w);
    EXPECT_EQ(rows.height, h);
    for (const auto& size : {std::pair<int, int>{37, 23}, {40, 25}, {148, 92}, {20, 11}, {1, 1}}) {
        GrayBuf fromRows, fromImage;
        fromRows.setSize(size.first, size.second);
        fromImage.setSize(size.first, size.second);
        fromRows.resampleBinaryImage(rows);
        fromImage.resampleBinaryImage(&src);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                ASSERT_EQ(fromRows.get(x, y), fromImage.get(x, y)) << size.first << "x" << size.second << " at " << x << "," << y;
    }

    std::vector<unsigned char> noise(px.size());
    for (auto& p : noise) p = static_cast<unsigned char>(r() % 256);
    GrayBuf texture(noise, w, h);
    EXPECT_FALSE(taker.resampleEdgesOf(&texture, rows, noise.size()));
    EXPECT_TRUE(rows.position.empty() && rows.start.empty() && rows.width == 0);

    ASSERT_TRUE(taker.resampleEdgesOf(&src, rows, 2 * px.size()));
    rows.start.pop_back();
    GrayBuf out;
    out.setSize(10, 10);
    EXPECT_THROW(out.resampleBinaryImage(rows), std::invalid_argument);
    EXPECT_THROW(taker.resampleEdgesOf(nullptr, rows, 1), std::invalid_argument);
}
