// Cost of the local-threshold pass: the same frames read with it on and off
// in one run. Realistic empty frames (the no-symbol categories of the
// evaluation corpus), where every pass runs and reads nothing, and frames of
// the faint, shadow and highlight categories, of which the pass reads those
// the earlier passes miss ("read" counts the frames read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/barcode/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tools/EvalCorpus.h"

namespace {

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;

struct GrayFrame {
    int width, height;
    std::vector<unsigned char> pixels;
};

constexpr int framesPerCategory = 12;

std::vector<GrayFrame> corpusFrames(const char* category) {
    const vorlix_eval::EvalCorpus corpus(1);
    const int c = vorlix_eval::EvalCorpus::findCategory(category);
    std::vector<GrayFrame> frames;
    for (int i = 0; c >= 0 && i < framesPerCategory; ++i) {
        vorlix_eval::Frame f = corpus.makeFrame(c, i);
        frames.push_back({f.width, f.height, std::move(f.pixels)});
    }
    return frames;
}

int readAll(const std::vector<GrayFrame>& frames, bool on) {
    int read = 0;
    for (const GrayFrame& f : frames) {
        GrayBuf gray(f.pixels, f.width, f.height);
        ImageProcessor ip;
        ip.setLocalThresholds(on);
        std::string status;
        read += ip.readAztecCamera(&gray, status) == 2;
    }
    return read;
}

void BM_frames(benchmark::State& state, const char* category, bool on) {
    const std::vector<GrayFrame> frames = corpusFrames(category);
    int read = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) read = readAll(frames, on);
    const auto t1 = std::chrono::steady_clock::now();
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(t1 - t0).count() /
                                 (static_cast<double>(state.iterations()) * static_cast<double>(frames.size()));
    state.counters["read"] = read;
}

#define FRAMES(name, category)                                                                   \
    BENCHMARK_CAPTURE(BM_frames, name##_off, category, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_frames, name##_on, category, true)->Unit(benchmark::kMillisecond)

FRAMES(noise, "no symbol: noise");
FRAMES(gradient, "no symbol: gradient");
FRAMES(clutter, "no symbol: text clutter");
FRAMES(decoy, "no symbol: bullseye decoy");
FRAMES(qr, "no symbol: QR Code");
FRAMES(datamatrix, "no symbol: Data Matrix");
FRAMES(targets, "no symbol: targets and logos");
FRAMES(faint, "faint (20-30 levels)");
FRAMES(shadow, "shadow edge");
FRAMES(highlight, "specular highlight");

}  // namespace
