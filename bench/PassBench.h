// SPDX-License-Identifier: Apache-2.0
// What the benchmarks of one search pass share: frames of the evaluation
// corpus, each read by a fresh image processor with the pass switched on or
// off, timed per frame beside the count of frames read.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tools/EvalCorpus.h"

namespace vorlix_bench {

struct GrayFrame {
    int width, height;
    std::vector<unsigned char> pixels;
};

// The first `count` frames of a corpus category (none for an unknown name).
inline std::vector<GrayFrame> corpusFrames(const char* category, int seed, int count) {
    const vorlix_eval::EvalCorpus corpus(seed);
    const int c = vorlix_eval::EvalCorpus::findCategory(category);
    std::vector<GrayFrame> frames;
    for (int i = 0; c >= 0 && i < count; ++i) {
        vorlix_eval::Frame f = corpus.makeFrame(c, i);
        frames.push_back({f.width, f.height, std::move(f.pixels)});
    }
    return frames;
}

// bench_recognize's mix of frames without a symbol: up to 12 of each
// no-symbol category of the corpus at seed 3, of exactly width x height.
inline std::vector<GrayFrame> emptyMix(int width, int height) {
    constexpr int kPerKind = 12;
    const vorlix_eval::EvalCorpus corpus(3);
    std::vector<GrayFrame> frames;
    for (int c = 0; c < static_cast<int>(vorlix_eval::EvalCorpus::categories().size()); ++c) {
        if (vorlix_eval::EvalCorpus::hasAztec(c)) continue;
        int kept = 0;
        for (int i = 0; kept < kPerKind && i < 40 * kPerKind; ++i) {
            vorlix_eval::Frame f = corpus.makeFrame(c, i);
            if (f.width != width || f.height != height) continue;
            frames.push_back({f.width, f.height, std::move(f.pixels)});
            ++kept;
        }
    }
    return frames;
}

// How many of `frames` read, each by a fresh processor that `configure`
// (a callable taking ImageProcessor&) has set up.
template <class Configure>
int readAll(const std::vector<GrayFrame>& frames, Configure configure) {
    int read = 0;
    for (const GrayFrame& f : frames) {
        AztecCore::Image::GrayBuf gray(f.pixels, f.width, f.height);
        AztecCore::Barcode::ImageProcessor ip;
        configure(ip);
        std::string status;
        read += ip.readAztecCamera(&gray, status) == 2;
    }
    return read;
}

// Reports "frame_us" (wall time per frame) and "read" (frames read).
template <class Configure>
void measureReads(benchmark::State& state, const std::vector<GrayFrame>& frames, Configure configure) {
    int read = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) read = readAll(frames, configure);
    const auto t1 = std::chrono::steady_clock::now();
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(t1 - t0).count() /
                                 (static_cast<double>(state.iterations()) * static_cast<double>(frames.size()));
    state.counters["read"] = read;
}

}  // namespace vorlix_bench
