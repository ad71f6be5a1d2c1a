// SPDX-License-Identifier: Apache-2.0
// Cost of the small-module pass: the same frames read with it on and off in
// one run. Realistic empty frames (the no-symbol categories of the
// evaluation corpus, as bench_recognize mixes them: up to 12 of each kind at
// 640 x 480 and at 1280 x 720), where every pass runs and reads nothing,
// and frames of 2-3 px modules that only this pass reads ("read" counts the
// frames read).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/PassBench.h"

namespace {

using AztecCore::Barcode::ImageProcessor;
using vorlix_bench::GrayFrame;

using vorlix_bench::emptyMix;

// Frames of the 2-3 px category (seeds 1-3) that read with the pass and not without it.
std::vector<GrayFrame> onlyThisPassReads() {
    std::vector<GrayFrame> out;
    const int c = vorlix_eval::EvalCorpus::findCategory("2-3 px modules, any rotation");
    for (int seed = 1; c >= 0 && seed <= 3; ++seed) {
        const vorlix_eval::EvalCorpus corpus(static_cast<uint64_t>(seed));
        for (int i = 0; i < 72; ++i) {
            vorlix_eval::Frame f = corpus.makeFrame(c, i);
            const std::vector<GrayFrame> one{{f.width, f.height, std::move(f.pixels)}};
            if (vorlix_bench::readAll(one, [](ImageProcessor& ip) { ip.setSmallModulePass(false); }) == 0 &&
                vorlix_bench::readAll(one, [](ImageProcessor& ip) { ip.setSmallModulePass(true); }) == 1)
                out.push_back(one.front());
        }
    }
    return out;
}

void BM_empty(benchmark::State& state, int width, int height, bool on) {
    static const std::vector<GrayFrame> vga = emptyMix(640, 480), hd = emptyMix(1280, 720);
    vorlix_bench::measureReads(state, width == 640 && height == 480 ? vga : hd,
                               [on](ImageProcessor& ip) { ip.setSmallModulePass(on); });
}

void BM_onlyItReads(benchmark::State& state, bool on) {
    static const std::vector<GrayFrame> frames = onlyThisPassReads();
    state.counters["frames"] = static_cast<double>(frames.size());
    vorlix_bench::measureReads(state, frames, [on](ImageProcessor& ip) { ip.setSmallModulePass(on); });
}

BENCHMARK_CAPTURE(BM_empty, vga_mix_off, 640, 480, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_empty, vga_mix_on, 640, 480, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_empty, hd_mix_off, 1280, 720, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_empty, hd_mix_on, 1280, 720, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_onlyItReads, off, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_onlyItReads, on, true)->Unit(benchmark::kMillisecond);

}  // namespace
