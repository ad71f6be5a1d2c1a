// SPDX-License-Identifier: Apache-2.0
// Time and peak heap of readAztecPhoto on 4000 x 3000 photographs: one
// without a symbol, one whose Aztec symbol is read only from an enlarged
// crop, and one with a QR code, whose finder patterns pass for bullseyes so
// that crops go through every scale without a read (the slow case).
// Peak heap is counted by the global allocation functions of this program
// (bytes live at the worst moment of one call, the photograph itself
// excluded); ru_maxrss is reported beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/HeapCounter.h"

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

// one memcpy of the photograph's bytes (R, G, B per pixel)
double memcpyMicros(size_t bytes) {
    std::vector<unsigned char> src(bytes, 1), dst(bytes);
    const int reps = 5;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
}

long long maxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A desk-coloured photograph (gradient with a coarse checker texture) with,
// for kind 1 an Aztec symbol and for kind 2 a QR code, of `module` pixels
// per module, off-centre.
std::vector<unsigned char> makePhoto(int W, int H, int kind, double module) {
    std::vector<unsigned char> rgb(static_cast<size_t>(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* px = &rgb[(static_cast<size_t>(y) * W + x) * 3];
            const int t = 110 + (60 * x) / W + (30 * y) / H + (((x / 37) ^ (y / 53)) & 1) * 12;
            px[0] = static_cast<unsigned char>(t);
            px[1] = static_cast<unsigned char>(t - 20);
            px[2] = static_cast<unsigned char>(t - 45);
        }
    if (kind == 0) return rgb;
    const vorlix_test::ModuleMatrix m =
        kind == 1 ? vorlix_test::encodeAztec("Photo benchmark 4000 x 3000", 3)
                  : vorlix_test::encodeSymbology(vorlix_test::symbologyQr(), "https://example.org/photo");
    vorlix_test::RenderOptions o;
    o.width = o.height = static_cast<int>((m.width + 16) * module);
    o.moduleSize = module;
    o.dark = 20;
    o.light = 235;
    o.blurSigma = 0.4;
    o.supersample = 2;
    const std::vector<uint8_t> patch = vorlix_test::renderFrame(m, o);
    const int x0 = W / 3, y0 = (2 * H) / 3;
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            unsigned char* px = &rgb[(static_cast<size_t>(y0 + y) * W + x0 + x) * 3];
            px[0] = px[1] = px[2] = patch[static_cast<size_t>(y) * o.width + x];
        }
    return rgb;
}

void photo(benchmark::State& state) {
    const int W = 4000, H = 3000;
    const int kind = static_cast<int>(state.range(0));
    AztecCore::Image::RGBBuf image;
    image.fromWriteableBitmapRGB(makePhoto(W, H, kind, kind == 2 ? 5.0 : 1.7), W, H);
    const long long rssBefore = maxRssKiB();
    int result = -1;
    std::string status;
    long long peak = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        vorlix_bench::HeapPeak heap;
        AztecCore::Barcode::ImageProcessor ip;
        result = ip.readAztecPhoto(&image, status);
        benchmark::DoNotOptimize(result);
        peak = std::max(peak, heap.bytes());
    }
    auto t1 = std::chrono::steady_clock::now();
    const double perCall =
        std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(state.iterations());
    const double copy = memcpyMicros(static_cast<size_t>(W) * H * 3);
    state.counters["call_us"] = perCall;
    state.counters["memcpy_us"] = copy;
    state.counters["ratio"] = perCall / copy;
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["maxrss_delta_MiB"] = static_cast<double>(maxRssKiB() - rssBefore) / 1024;
    state.counters["result"] = result;
    state.SetLabel(status);
}

}  // namespace

// symbol: 0 none, 1 Aztec read after enlargement, 2 QR code
BENCHMARK(photo)->Arg(0)->Arg(1)->Arg(2)->ArgName("symbol")->Unit(benchmark::kMillisecond)->Iterations(2);
