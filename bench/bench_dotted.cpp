// SPDX-License-Identifier: Apache-2.0
// Cost of the dotted pass: the same frames read with it on and off in one
// run. Realistic empty frames (the no-symbol categories of the evaluation
// corpus at their own sizes, and their mix redrawn at 640 x 480 and
// 1280 x 720), where every pass runs and reads nothing, and thermal frames
// that only the dotted pass reads.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/PassBench.h"

namespace {

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;

using vorlix_bench::GrayFrame;

constexpr int framesPerCategory = 8;

const char* const emptyKinds[] = {"no symbol: noise",           "no symbol: gradient", "no symbol: text clutter",
                                  "no symbol: bullseye decoy",  "no symbol: QR Code",  "no symbol: Data Matrix",
                                  "no symbol: targets and logos"};

// A frame cut or padded (light) to width x height around its centre.
GrayFrame fitted(const vorlix_eval::Frame& f, int width, int height) {
    GrayFrame g{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height, 200)};
    const int ox = (f.width - width) / 2, oy = (f.height - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x + ox, sy = y + oy;
            if (sx >= 0 && sy >= 0 && sx < f.width && sy < f.height)
                g.pixels[static_cast<size_t>(y) * width + x] = f.pixels[static_cast<size_t>(sy) * f.width + sx];
        }
    return g;
}

std::vector<GrayFrame> emptyMix(int width, int height) {
    const vorlix_eval::EvalCorpus corpus(1);
    std::vector<GrayFrame> frames;
    for (const char* kind : emptyKinds) {
        const int c = vorlix_eval::EvalCorpus::findCategory(kind);
        for (int i = 0; c >= 0 && i < framesPerCategory; ++i) frames.push_back(fitted(corpus.makeFrame(c, i), width, height));
    }
    return frames;
}

// Thermal frames of the corpus (seed 5) that the dotted pass reads.
std::vector<GrayFrame> thermalFrames() {
    const vorlix_eval::EvalCorpus corpus(5);
    const int c = vorlix_eval::EvalCorpus::findCategory("thermal dots and tint");
    std::vector<GrayFrame> frames;
    for (int i = 0; c >= 0 && i < 72 && frames.size() < 8; ++i) {
        vorlix_eval::Frame f = corpus.makeFrame(c, i);
        GrayBuf gray(f.pixels, f.width, f.height);
        ImageProcessor ip;
        std::string status;
        if (ip.readAztecCamera(&gray, status) == 2) frames.push_back({f.width, f.height, std::move(f.pixels)});
    }
    return frames;
}

void measure(benchmark::State& state, const std::vector<GrayFrame>& frames, bool dotted) {
    vorlix_bench::measureReads(state, frames, [dotted](ImageProcessor& ip) { ip.setDottedPass(dotted); });
}

void BM_emptyMix(benchmark::State& state, int width, bool dotted) {
    static const std::vector<GrayFrame> vga = emptyMix(640, 480), hd = emptyMix(1280, 720);
    measure(state, width == 640 ? vga : hd, dotted);
}

void BM_thermal(benchmark::State& state, bool dotted) {
    static const std::vector<GrayFrame> frames = thermalFrames();
    measure(state, frames, dotted);
}

BENCHMARK_CAPTURE(BM_emptyMix, vga_off, 640, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_emptyMix, vga_on, 640, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_emptyMix, hd_off, 1280, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_emptyMix, hd_on, 1280, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_thermal, off, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_thermal, on, true)->Unit(benchmark::kMillisecond);

}  // namespace
