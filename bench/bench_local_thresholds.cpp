// SPDX-License-Identifier: Apache-2.0
// Cost of the local-threshold pass: the same frames read with it on and off
// in one run. Realistic empty frames (the no-symbol categories of the
// evaluation corpus), where every pass runs and reads nothing, and frames of
// the faint, shadow and highlight categories, of which the pass reads those
// the earlier passes miss ("read" counts the frames read).
#include <benchmark/benchmark.h>

#include "bench/PassBench.h"

namespace {

using AztecCore::Barcode::ImageProcessor;

void BM_frames(benchmark::State& state, const char* category, bool on) {
    vorlix_bench::measureReads(state, vorlix_bench::corpusFrames(category, 1, 12),
                               [on](ImageProcessor& ip) { ip.setLocalThresholds(on); });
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
