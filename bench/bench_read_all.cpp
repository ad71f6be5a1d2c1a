// SPDX-License-Identifier: Apache-2.0
// readAll beside read:
//  - on the frames without an Aztec symbol that vorlix-eval draws (every
//    no-symbol kind, the first frames of each), read and readAll over the
//    same frames: the mean per frame, for the bound readAll <= 1.5 x read;
//  - on 1920 x 1080 frames holding 12 symbols of 3-6 px modules at any
//    angle, a few of them light on dark: the time of one readAll call and
//    the symbols it read (counter "read", of 12).
// Times are the thread's CPU time. Run on one core, e.g.
//   taskset -c 3 build/plain/bench/bench_read_all
#include <benchmark/benchmark.h>
#include <time.h>

#include <random>
#include <string>
#include <vector>

#include "reader/ZelBarcodeReader.h"
#include "tests/support/SymbolSheet.h"
#include "tests/support/ZintSymbol.h"
#include "tools/EvalCorpus.h"

namespace {

using namespace ZELBarcodeReader;

double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

ImageView viewOf(const std::vector<unsigned char>& pixels, int width, int height) {
    ImageView v;
    v.data = pixels.data();
    v.size = pixels.size();
    v.width = width;
    v.height = height;
    v.rowStride = width;
    return v;
}

constexpr uint64_t kCorpusSeed = 3;  // not a seed of the golden readings
constexpr int kFramesPerKind = 6;

const std::vector<vorlix_eval::Frame>& emptyFrames() {
    static const std::vector<vorlix_eval::Frame> frames = [] {
        std::vector<vorlix_eval::Frame> out;
        const vorlix_eval::EvalCorpus corpus(kCorpusSeed);
        for (int c = 0; c < static_cast<int>(vorlix_eval::EvalCorpus::categories().size()); ++c)
            if (!vorlix_eval::EvalCorpus::hasAztec(c))
                for (int i = 0; i < kFramesPerKind; ++i) out.push_back(corpus.makeFrame(c, i));
        return out;
    }();
    return frames;
}

// One iteration reads every empty frame once; the time is per frame.
void emptyFramesBench(benchmark::State& state, bool all) {
    auto reader = ZelBarcodeReader::create();
    const auto& frames = emptyFrames();
    double total = 0;
    long long found = 0;
    for (auto _ : state) {
        for (const auto& f : frames) {
            const ImageView v = viewOf(f.pixels, f.width, f.height);
            const double t0 = cpuMicros();
            if (all) found += static_cast<long long>(reader->readAll(v).size());
            else found += reader->read(v).status != ReadStatus::NothingFound;
            total += cpuMicros() - t0;
        }
    }
    state.counters["us_per_frame"] = total / (static_cast<double>(state.iterations()) * frames.size());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_EmptyFrames_read(benchmark::State& state) { emptyFramesBench(state, false); }
void BM_EmptyFrames_readAll(benchmark::State& state) { emptyFramesBench(state, true); }
BENCHMARK(BM_EmptyFrames_read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmptyFrames_readAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// 12 symbols, 3-6 px modules, compact and full-range up to 45 modules (the
// 4 x 3 cells of 480 x 360 px hold them at any angle), every third light on dark.
vorlix_test::SymbolSheet twelveSymbols(uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<vorlix_test::PlacedSymbol> symbols;
    for (int k = 0; k < 12; ++k) {
        vorlix_test::PlacedSymbol s;
        s.payload = "ticket " + std::to_string(seed) + "/" + std::to_string(k);
        s.matrix = vorlix_test::encodeAztec(s.payload, 1 + static_cast<int>(rng() % 12), 2);
        if (s.matrix.empty()) s.matrix = vorlix_test::encodeAztec(s.payload, 0, 2);
        const double cellReach = 180 - 3;
        s.moduleSize = std::min(3.0 + 3.0 * static_cast<double>(rng() % 1000) / 1000.0,
                                cellReach / ((s.matrix.width + 4) * 0.7072));
        s.angleDeg = static_cast<double>(rng() % 360);
        s.lightOnDark = k % 3 == 2;
        symbols.push_back(s);
    }
    double reach = 0;
    for (const auto& s : symbols) reach = std::max(reach, vorlix_test::tileReach(s));
    const auto centres = vorlix_test::gridCentres(1920, 1080, 12, reach, rng);
    for (size_t k = 0; k < symbols.size() && k < centres.size(); ++k) {
        symbols[k].centreX = centres[k].first;
        symbols[k].centreY = centres[k].second;
    }
    return vorlix_test::renderSheet(1920, 1080, symbols, 0.5, 3, static_cast<uint32_t>(seed));
}

void BM_TwelveSymbols_readAll(benchmark::State& state) {
    const vorlix_test::SymbolSheet sheet = twelveSymbols(static_cast<uint64_t>(state.range(0)));
    auto reader = ZelBarcodeReader::create();
    const ImageView v = viewOf(sheet.pixels, sheet.width, sheet.height);
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (const ReadResult& r : reader->readAll(v))
            for (const auto& s : sheet.symbols)
                if (r.status == ReadStatus::Read && std::string(r.bytes.begin(), r.bytes.end()) == s.payload) ++read;
    }
    state.counters["read"] = read;
}
BENCHMARK(BM_TwelveSymbols_readAll)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
