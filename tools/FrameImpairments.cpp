// SPDX-License-Identifier: Apache-2.0
#include "tools/FrameImpairments.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/common/Constants.h"
#include "core/record/BarCode.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace vorlix_eval {
namespace {

using AztecCore::Common::kPi;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// A module of the data layers: outside the bullseye with its mode-message
// ring (11 x 11 compact, 15 x 15 full-range) and, on full-range symbols, off
// the reference-grid lines every 16 modules from the centre.
bool isDataModule(const vorlix_test::ModuleMatrix& m, bool compact, int x, int y) {
    const int cx = m.width / 2, cy = m.height / 2;
    const int core = compact ? 5 : 7;
    const int dx = x - cx, dy = y - cy;
    if (std::abs(dx) <= core && std::abs(dy) <= core) return false;
    // A remainder of 0 also holds for negative multiples, so one test finds the lines at -32, -16,
    // 0, 16 and so on, the centre lines included.
    if (!compact && (dx % 16 == 0 || dy % 16 == 0)) return false;
    return true;
}

}  // namespace

void applyUnevenLighting(std::vector<uint8_t>& gray, int width, int height, double minGain,
                         double glare, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double direction = unit(rng) * 2 * kPi;
    const double ux = std::cos(direction), uy = std::sin(direction);
    const double spotX = unit(rng) * width, spotY = unit(rng) * height;
    const double spotSigma = (0.1 + 0.2 * unit(rng)) * std::min(width, height);
    // projections of the frame corners bound the falloff
    double lo = 0, hi = 0;
    // The two low bits of c pick the corner. Corner (0, 0) projects to 0, so starting lo and hi at
    // 0 adds no false bound.
    for (int c = 0; c < 4; ++c) {
        const double p = (c & 1 ? width : 0) * ux + (c & 2 ? height : 0) * uy;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    const double span = std::max(1.0, hi - lo);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double t = (x * ux + y * uy - lo) / span;
            // With minGain 0.4, a pixel halfway along the falloff has gain 0.7, so 200 becomes 140
            // before the glare is added. The clamp below keeps bright spots from wrapping round to
            // dark values.
            const double gain = minGain + (1.0 - minGain) * t;
            const double r2 = (x - spotX) * (x - spotX) + (y - spotY) * (y - spotY);
            const double spot = glare * std::exp(-r2 / (2 * spotSigma * spotSigma));
            uint8_t& v = gray[static_cast<size_t>(y) * width + x];
            v = static_cast<uint8_t>(std::clamp(std::lround(v * gain + spot), 0L, 255L));
        }
}

void applyMotionBlur(std::vector<uint8_t>& gray, int width, int height, double length, double angleDeg) {
    if (width <= 0 || height <= 0 || length <= 0) return;
    // Reads come from this copy, since pixels already blurred in gray would otherwise feed into
    // their neighbours.
    const std::vector<uint8_t> source = gray;
    // At least 2, as length is above 0, so samples - 1 can be a divisor. A length of 4 gives 5
    // samples, with t at -2, -1, 0, 1 and 2.
    const int samples = static_cast<int>(std::ceil(length)) + 1;
    const double a = angleDeg * kPi / 180.0, ux = std::cos(a), uy = std::sin(a);
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return static_cast<double>(source[static_cast<size_t>(y) * width + x]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = 0; k < samples; ++k) {
                const double t = length * (static_cast<double>(k) / (samples - 1) - 0.5);
                const double px = x + t * ux, py = y + t * uy;
                // floor rather than a plain cast, which would round towards zero: px -0.25 must
                // give column -1, with weight 0.75 on column 0.
                const double fx = std::floor(px), fy = std::floor(py);
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const double wx = px - fx, wy = py - fy;
                sum += (1 - wy) * ((1 - wx) * at(ix, iy) + wx * at(ix + 1, iy)) +
                       wy * ((1 - wx) * at(ix, iy + 1) + wx * at(ix + 1, iy + 1));
            }
            gray[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::lround(sum / samples));
        }
}

bool jpegRoundTrip(std::vector<uint8_t>& gray, int width, int height, int quality) {
    std::vector<uint8_t> jpeg;
    if (!stbi_write_jpg_to_func(appendBytes, &jpeg, width, height, 1, gray.data(), quality) ||
        jpeg.empty())
        return false;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, StbFree> decoded(stbi_load_from_memory(
        jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &channels, 1));
    if (!decoded || w != width || h != height) return false;
    std::copy(decoded.get(), decoded.get() + static_cast<size_t>(w) * h, gray.begin());
    return true;
}

int statedDataCodewords(const vorlix_test::ModuleMatrix& m, bool compact) {
    const int cx = m.width / 2, cy = m.height / 2;
    const int r = compact ? 5 : 7;
    // offsets along one side, the centre line skipped on full-range symbols
    std::vector<int> along;
    for (int i = -(compact ? 3 : 5); i <= (compact ? 3 : 5); ++i)
        if (compact || i != 0) along.push_back(i);
    std::vector<int> bits;
    for (int i : along) bits.push_back(m.at(cx + i, cy - r));  // top, left to right
    // The top side gives 7 bits on compact symbols and 10 on full-range ones, too few for the 8 or
    // 16 needed, so the last 1 or 6 come from the right side.
    const int wordBits = compact ? 8 : 16, layerBits = compact ? 2 : 5;
    for (int i : along) bits.push_back(m.at(cx + r, cy + i));  // right, downward
    if (static_cast<int>(bits.size()) < wordBits) return -1;
    int layers = 0, data = 0;
    // The highest bit comes first. Compact bits 01 000111 give 1 and 7, so 2 layers, and the
    // result is 8 codewords if the side matches.
    for (int b = 0; b < layerBits; ++b) layers = layers * 2 + bits[b];
    for (int b = layerBits; b < wordBits; ++b) data = data * 2 + bits[b];
    layers += 1;
    using AztecCore::Barcode::BarCode;
    // The layer limit is tested before the size tables are indexed with it.
    if (layers > (compact ? 4 : 32) ||
        (compact ? BarCode::ssCompact[layers] : BarCode::ssFull[layers]) != m.width)
        return -1;
    return data + 1;
}

int damageDataModules(vorlix_test::ModuleMatrix& m, bool compact, int maxModules,
                      std::mt19937_64& rng) {
    if (maxModules <= 0 || m.empty()) return 0;
    std::uniform_int_distribution<int> px(0, m.width - 1), py(0, m.height - 1);
    int changed = 0;
    if (rng() & 1) {
        // a stain: modules nearest a random data module, forced to one colour
        int sx, sy;
        // Draws again until a data module is hit, so the matrix must have at least one.
        do {
            sx = px(rng);
            sy = py(rng);
        } while (!isDataModule(m, compact, sx, sy));
        const bool colour = rng() & 1;
        // Sorting by squared distance and then by module number makes ties follow row order.
        // Modules that already have the colour are left out, so each one set counts as a real
        // change.
        std::vector<std::pair<int, int>> order;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (isDataModule(m, compact, x, y) && m.at(x, y) != colour)
                    order.emplace_back((x - sx) * (x - sx) + (y - sy) * (y - sy), y * m.width + x);
        std::sort(order.begin(), order.end());
        for (const auto& o : order) {
            if (changed == maxModules) break;
            m.set(o.second % m.width, o.second / m.width, colour);
            ++changed;
        }
        return changed;
    }
    std::vector<int> cells;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (isDataModule(m, compact, x, y)) cells.push_back(y * m.width + x);
    // Taking the front of the shuffled list gives distinct modules, so no flip is undone by a
    // second one.
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int i = 0; i < maxModules && i < static_cast<int>(cells.size()); ++i) {
        const int x = cells[i] % m.width, y = cells[i] / m.width;
        m.set(x, y, !m.at(x, y));
        ++changed;
    }
    return changed;
}

}  // namespace vorlix_eval
