// SPDX-License-Identifier: Apache-2.0
#include "core/passes/uneven_light/LocalContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace AztecCore {
namespace Barcode {
namespace {

// Gray levels. Below the floor a window's spread counts as noise; the bias
// moves such windows toward light. Dark and light of a window with as many
// of each end up about `swing` from the middle.
constexpr float spreadFloor = 12.0f;
constexpr float lightBias = 3.0f;
constexpr float swing = 200.0f;
constexpr float middle = 128.0f;

// 0 .. 255 onto 0 .. 255, rising: the logarithm of the darkness, reversed.
struct HighlightTable {
    uint8_t v[256];
    HighlightTable() {
        for (int i = 0; i < 256; ++i)
            v[i] = static_cast<uint8_t>(std::lround(255.0 * (1.0 - std::log(256.0 - i) / std::log(256.0))));
    }
};

}  // namespace

void flattenLocalContrast(Image::GrayBuf& image, int radius, LocalLight light) {
    flattenLocalContrast(image, radius, 0, 0, image.getWidth(), image.getHeight(), light);
}

void flattenLocalContrast(Image::GrayBuf& image, int radius, int x0, int y0, int x1, int y1, LocalLight light) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.getWidth());
    y1 = std::min(y1, image.getHeight());
    if (x1 <= x0 || y1 <= y0) return;
    const int W = x1 - x0, H = y1 - y0;
    const int r = std::max(1, radius);
    Image::Channel32& plane = *image.channel;
    const long long stride = plane.getStride();
    const auto rowStart = [&](int y) { return (static_cast<long long>(y0) + y) * stride + x0; };
    const size_t w = static_cast<size_t>(W);
    // The source rows the windows still need, y - r - 1 .. y + r when row y
    // is written, in a ring of rows: the rows above are overwritten by then.
    const int ringRows = std::min(H, 2 * r + 2);
    std::vector<uint8_t> ring(w * static_cast<size_t>(ringRows));
    const auto sourceRow = [&](int y) { return &ring[static_cast<size_t>(y % ringRows) * w]; };
    const auto loadRow = [&](int y) {
        const uint8_t* row = plane.runPointer(rowStart(y), W);
        uint8_t* to = sourceRow(y);
        if (light == LocalLight::Highlight) {
            static const HighlightTable table;
            for (size_t x = 0; x < w; ++x) to[x] = table.v[row[x]];
        } else {
            std::copy(row, row + W, to);
        }
    };
    // per column: sum and sum of squares over the window's rows
    std::vector<int64_t> columnSum(w, 0), columnSquares(w, 0);
    const auto addRow = [&](int y, int sign) {
        const uint8_t* row = sourceRow(y);
        for (size_t x = 0; x < w; ++x) {
            const int64_t v = row[x];
            columnSum[x] += sign * v;
            columnSquares[x] += sign * v * v;
        }
    };
    for (int y = 0; y < std::min(H, r); ++y) {
        loadRow(y);
        addRow(y, 1);
    }
    std::vector<float> inverseOf(static_cast<size_t>(std::min(W, 2 * r + 1)) + 1, 0.0f);
    for (int y = 0; y < H; ++y) {
        if (y + r < H) {
            loadRow(y + r);
            addRow(y + r, 1);
        }
        if (y - r - 1 >= 0) addRow(y - r - 1, -1);
        const int rows = std::min(H - 1, y + r) - std::max(0, y - r) + 1;
        // one division per window size instead of one per pixel
        for (size_t c = 1; c < inverseOf.size(); ++c) inverseOf[c] = 1.0f / static_cast<float>(rows * static_cast<int>(c));
        int64_t sum = 0, squares = 0;
        for (int x = 0; x < std::min(W, r); ++x) sum += columnSum[static_cast<size_t>(x)], squares += columnSquares[static_cast<size_t>(x)];
        const uint8_t* in = sourceRow(y);
        uint8_t* out = plane.runPointer(rowStart(y), W);
        for (int x = 0; x < W; ++x) {
            if (x + r < W) sum += columnSum[static_cast<size_t>(x + r)], squares += columnSquares[static_cast<size_t>(x + r)];
            if (x - r - 1 >= 0)
                sum -= columnSum[static_cast<size_t>(x - r - 1)], squares -= columnSquares[static_cast<size_t>(x - r - 1)];
            const int columns = std::min(W - 1, x + r) - std::max(0, x - r) + 1;
            const float inverse = inverseOf[static_cast<size_t>(columns)];
            const float mean = static_cast<float>(sum) * inverse;
            const float variance = std::max(0.0f, static_cast<float>(squares) * inverse - mean * mean);
            const float spread = std::max(2.0f * std::sqrt(variance), spreadFloor);
            const float v = middle + swing * (static_cast<float>(in[x]) - mean + lightBias) / spread;
            // |v| stays below 5000 (the spread has its floor), so it converts
            // to int as it is; clamping the int avoids a branch per pixel
            // where most pixels saturate
            out[x] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
        }
    }
}

}  // namespace Barcode
}  // namespace AztecCore
