// SPDX-License-Identifier: Apache-2.0
// Cost of the light passes: the same frames read with them on and off in one
// run. Realistic empty frames (the no-symbol categories of the evaluation
// corpus), where every pass runs and reads nothing, and frames that only the
// light passes read (light on dark, a symbol without a quiet zone).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PassBench.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::ImageProcessor;

using vorlix_bench::GrayFrame;

constexpr int framesPerCategory = 12;

std::vector<GrayFrame> corpusFrames(const char* category) {
    return vorlix_bench::corpusFrames(category, 1, framesPerCategory);
}

// kind 0: light on dark in a camera frame; 1: the symbol alone, no margin
GrayFrame lightOnlyFrame(int kind, int width, int height, int size, double moduleSize) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("Ticket 2026-12-22 coach 7 seat 42", size);
    vorlix_test::RenderOptions o;
    o.moduleSize = moduleSize;
    if (kind == 1) {
        width = height = static_cast<int>(m.width * moduleSize);
    } else {
        o.angleDeg = 8;
    }
    o.width = width;
    o.height = height;
    const std::vector<uint8_t> g = vorlix_test::renderFrame(m, o);
    GrayFrame f{width, height, std::vector<unsigned char>(g.begin(), g.end())};
    if (kind == 0)
        for (auto& v : f.pixels) v = static_cast<unsigned char>(255 - v);
    return f;
}

void measure(benchmark::State& state, const std::vector<GrayFrame>& frames, bool light) {
    vorlix_bench::measureReads(state, frames, [light](ImageProcessor& ip) { ip.setLightPasses(light); });
}

void BM_empty(benchmark::State& state, const char* category, bool light) {
    measure(state, corpusFrames(category), light);
}

void BM_lightOnly(benchmark::State& state, int kind, int width, int height, int size, double moduleSize,
                  bool light) {
    measure(state, {lightOnlyFrame(kind, width, height, size, moduleSize)}, light);
}

#define EMPTY(name, category)                                                                   \
    BENCHMARK_CAPTURE(BM_empty, name##_off, category, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_empty, name##_on, category, true)->Unit(benchmark::kMillisecond)

EMPTY(noise, "no symbol: noise");
EMPTY(gradient, "no symbol: gradient");
EMPTY(clutter, "no symbol: text clutter");
EMPTY(decoy, "no symbol: bullseye decoy");
EMPTY(qr, "no symbol: QR Code");
EMPTY(datamatrix, "no symbol: Data Matrix");
EMPTY(targets, "no symbol: targets and logos");

BENCHMARK_CAPTURE(BM_lightOnly, vga_inverted_off, 0, 640, 480, 9, 5.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lightOnly, vga_inverted_on, 0, 640, 480, 9, 5.0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lightOnly, hd_inverted_off, 0, 1280, 720, 9, 8.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lightOnly, hd_inverted_on, 0, 1280, 720, 9, 8.0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lightOnly, bare_compact_off, 1, 0, 0, 2, 6.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_lightOnly, bare_compact_on, 1, 0, 0, 2, 6.0, true)->Unit(benchmark::kMillisecond);

}  // namespace
