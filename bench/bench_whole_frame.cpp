// SPDX-License-Identifier: Apache-2.0
// Cost of the whole-frame pass alone, called as the reader calls it after
// every other pass read nothing: on the evaluation corpus's empty frames
// (bench_recognize's mix: up to 12 of each no-symbol kind at 640 x 480 and
// at 1280 x 720), its search alone on the same frames, and the pass on the
// preview frames of seed 1 ("read" counts the frames it read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/PassBench.h"
#include "core/passes/small_modules/SmallBullseye.h"
#include "core/passes/whole_frame/WholeFramePass.h"
#include "core/image/GrayBuf.h"
#include "tools/EvalCorpus.h"

namespace {

using vorlix_bench::GrayFrame;

using vorlix_bench::emptyMix;

void timePass(benchmark::State& state, const std::vector<GrayFrame>& frames, bool searchOnly = false) {
    int read = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        read = 0;
        for (const GrayFrame& f : frames) {
            const AztecCore::Image::GrayBuf gray(f.pixels, f.width, f.height);
            if (searchOnly) {
                // as many as the pass refines and tries
                read += static_cast<int>(AztecCore::Barcode::findSmallBullseyesInFrame(gray, 4, 8).size());
                continue;
            }
            AztecCore::Barcode::BarCode record;
            AztecCore::Barcode::DecodeBudget budget;
            if (AztecCore::Barcode::readSmallSymbolAnywhere(gray, record, &budget)) ++read;
        }
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(t1 - t0).count() /
                                 (static_cast<double>(state.iterations()) * static_cast<double>(frames.size()));
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["read"] = read;
}

void BM_empty(benchmark::State& state, int width, int height) {
    static const std::vector<GrayFrame> vga = emptyMix(640, 480), hd = emptyMix(1280, 720);
    timePass(state, width == 640 && height == 480 ? vga : hd);
}

void BM_emptySearch(benchmark::State& state, int width, int height) {
    static const std::vector<GrayFrame> vga = emptyMix(640, 480), hd = emptyMix(1280, 720);
    timePass(state, width == 640 && height == 480 ? vga : hd, true);
}

void BM_preview(benchmark::State& state) {
    static const std::vector<GrayFrame> frames = vorlix_bench::corpusFrames("preview frame, 1.4-2.6 px off-centre", 1, 72);
    timePass(state, frames);
}

BENCHMARK_CAPTURE(BM_empty, vga_mix, 640, 480)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_empty, hd_mix, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_emptySearch, vga_mix, 640, 480)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_emptySearch, hd_mix, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preview)->Unit(benchmark::kMillisecond);

}  // namespace


