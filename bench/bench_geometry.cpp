// Cost of the geometry passes: the whole-frame ring search on frames without
// a symbol (text-like noise and a QR Code: every empty frame pays it), and a
// whole camera read of a frame that only the off-centre search reads.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/barcode/ImageProcessor.h"
#include "core/barcode/RingCandidates.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

std::vector<uint8_t> emptyFrame(int width, int height, bool qr) {
    if (qr) {
        vorlix_test::RenderOptions o;
        o.width = width;
        o.height = height;
        o.moduleSize = 4;
        o.angleDeg = 17;
        return vorlix_test::renderFrame(
            vorlix_test::encodeSymbology(vorlix_test::symbologyQr(), "https://example.org/a/fairly/long/address"), o);
    }
    std::mt19937 rng(5);
    std::vector<uint8_t> g(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y += 4)  // coarse blocks: the likeliest to look like rings
        for (int x = 0; x < width; x += 4) {
            const uint8_t v = (rng() & 1) ? 40 : 210;
            for (int j = 0; j < 4 && y + j < height; ++j)
                for (int i = 0; i < 4 && x + i < width; ++i) g[static_cast<size_t>(y + j) * width + x + i] = v;
        }
    return g;
}

void BM_ringCandidates(benchmark::State& state, int width, int height, bool qr) {
    const std::vector<uint8_t> frame = emptyFrame(width, height, qr);
    const AztecCore::Image::GrayBuf gray(frame.data(), width, height);
    for (auto _ : state) benchmark::DoNotOptimize(AztecCore::Barcode::findRingCandidates(gray, 8));
}

void BM_camera(benchmark::State& state, int width, int height, bool offCentre) {
    vorlix_test::RenderOptions o;
    o.width = width;
    o.height = height;
    o.moduleSize = 4;
    o.angleDeg = 30;
    if (offCentre) {
        o.offsetX = -0.35 * width;
        o.offsetY = 0.3 * height;
    }
    const std::vector<uint8_t> frame = offCentre ? vorlix_test::renderFrame(vorlix_test::encodeAztec("OFF CENTRE", 6), o)
                                                 : emptyFrame(width, height, false);
    AztecCore::Image::GrayBuf gray(frame.data(), width, height);
    AztecCore::Barcode::ImageProcessor ip;
    std::string status;
    for (auto _ : state) benchmark::DoNotOptimize(ip.readAztecCamera(&gray, status));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ringCandidates, vga_blocks, 640, 480, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, vga_qr, 640, 480, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, hd_blocks, 1280, 720, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, fullhd_blocks, 1920, 1080, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, vga_blocks, 640, 480, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, vga_off_centre, 640, 480, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, hd_blocks, 1280, 720, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, hd_off_centre, 1280, 720, true)->Unit(benchmark::kMicrosecond);
