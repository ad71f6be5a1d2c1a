// Time and peak heap of one call per frame, beside the time of one memcpy of
// the same frame measured in the same run: recognize on gray frames, and the
// colour camera path (RGB load, then readAztecCamera) on the same frames in
// colour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/HeapCounter.h"
#include "core/barcode/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace vorlix_test;

double memcpyMicros(const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> dst(frame.size());
    const int reps = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(dst.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
}

// size 0: no symbol (a light frame with some texture)
std::vector<uint8_t> makeFrame(int width, int height, int size, double moduleSize) {
    if (size == 0) {
        std::vector<uint8_t> f(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(180 + (i * 2654435761u >> 27));
        return f;
    }
    std::string payload;
    for (int i = 0; payload.size() < 4000; ++i) payload += "Ticket " + std::to_string(i) + " ";
    // the largest prefix that fits the size
    ModuleMatrix m;
    size_t lo = 1, hi = payload.size();
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (!encodeAztec(payload.substr(0, mid), size).empty()) lo = mid; else hi = mid - 1;
    }
    m = encodeAztec(payload.substr(0, lo * 3 / 4), size);
    RenderOptions o;
    o.width = width;
    o.height = height;
    o.moduleSize = moduleSize;
    o.angleDeg = 8;
    return renderFrame(m, o);
}

// Times `call` per iteration and reports it beside one memcpy of `frame`,
// with the most heap bytes one call held live.
template <class Call>
void measure(benchmark::State& state, const std::vector<uint8_t>& frame, Call call) {
    long long peak = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        vorlix_bench::HeapPeak heap;
        call();
        peak = std::max(peak, heap.bytes());
    }
    auto t1 = std::chrono::steady_clock::now();
    const double perFrame =
        std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(state.iterations());
    const double copy = memcpyMicros(frame);
    state.counters["frame_us"] = perFrame;
    state.counters["memcpy_us"] = copy;
    state.counters["ratio"] = perFrame / copy;
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024;
}

void BM_recognize(benchmark::State& state, int width, int height, int size, double moduleSize) {
    const std::vector<uint8_t> frame = makeFrame(width, height, size, moduleSize);
    auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    const std::string text = reader->recognize(frame, width, height);
    if (size != 0 && text.empty()) {
        state.SkipWithError("symbol not read");
        return;
    }
    measure(state, frame, [&] { benchmark::DoNotOptimize(reader->recognize(frame, width, height)); });
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The gray frame as a slightly warm colour frame, R, G, B per pixel.
std::vector<uint8_t> colourFrame(const std::vector<uint8_t>& gray) {
    std::vector<uint8_t> rgb(gray.size() * 3);
    for (size_t i = 0; i < gray.size(); ++i) {
        rgb[3 * i] = gray[i];
        rgb[3 * i + 1] = static_cast<uint8_t>(gray[i] * 15 / 16);
        rgb[3 * i + 2] = static_cast<uint8_t>(gray[i] * 7 / 8);
    }
    return rgb;
}

void BM_camera_rgb(benchmark::State& state, int width, int height, int size, double moduleSize) {
    const std::vector<uint8_t> frame = colourFrame(makeFrame(width, height, size, moduleSize));
    AztecCore::Image::RGBBuf image;
    std::string status;
    const auto readOnce = [&] {
        image.fromWriteableBitmapRGB(frame, width, height);
        AztecCore::Barcode::ImageProcessor ip;
        const int result = ip.readAztecCamera(&image, status);
        return result == 0 ? size_t{0} : ip.getMessage().size();
    };
    const size_t bytes = readOnce();
    if (size != 0 && bytes == 0) {
        state.SkipWithError("symbol not read");
        return;
    }
    measure(state, frame, [&] { benchmark::DoNotOptimize(readOnce()); });
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK_CAPTURE(BM_recognize, vga_compact, 640, 480, 3, 5.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_full5, 640, 480, 9, 5.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_full20, 640, 480, 24, 4.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_none, 640, 480, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_compact, 1280, 720, 3, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_full5, 1280, 720, 9, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_full20, 1280, 720, 24, 6.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_none, 1280, 720, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, vga_full20, 640, 480, 24, 4.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, vga_none, 640, 480, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, hd_full5, 1280, 720, 9, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, hd_none, 1280, 720, 0, 0)->Unit(benchmark::kMicrosecond);
