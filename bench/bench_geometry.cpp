// SPDX-License-Identifier: Apache-2.0
// Cost of the geometry passes: the whole-frame ring search on frames without
// a symbol (text-like noise and a QR Code: every empty frame pays it), and a
// whole camera read of a frame that only the off-centre search reads, and of
// one that only the fit to the module edges reads, with that fit alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/passes/refit/ModuleEdgeFit.h"
#include "core/passes/off_centre/RingCandidates.h"
#include "core/image/GrayBuf.h"
#include "core/math/LinearAlgebra.h"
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

// A compact 4-layer symbol under 35 degrees of perspective that only the
// refit pass's fit to the module edges reads: the whole camera read, and
// the fit alone from the bullseye mapping extrapolated.
struct SteepCompact {
    vorlix_test::RenderOptions o;
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("LQOWVVFKHDAGPMZPYLPQWDRZ", 4);
    std::vector<uint8_t> frame;
    SteepCompact() {
        o.width = o.height = 610;
        o.moduleSize = 11;
        o.angleDeg = 11;
        o.tiltX = 35;
        frame = vorlix_test::renderFrame(m, o);
    }
};

void BM_cameraSteepCompact(benchmark::State& state) {
    const SteepCompact s;
    AztecCore::Image::GrayBuf gray(s.frame.data(), s.o.width, s.o.height);
    AztecCore::Barcode::ImageProcessor ip;
    std::string status;
    for (auto _ : state) benchmark::DoNotOptimize(ip.readAztecCamera(&gray, status));
}

void BM_moduleEdgeFit(benchmark::State& state) {
    const SteepCompact s;
    const AztecCore::Image::GrayBuf gray(s.frame.data(), s.o.width, s.o.height);
    // through bullseye corners a fifth of a module off, extrapolated
    const double b = 4, R = s.m.width / 2, u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
    AztecCore::Math::PointF at[4];
    for (int k = 0; k < 4; ++k)
        vorlix_test::moduleToImage(s.m, s.o, b * u[k] + 0.2 * v[k], b * v[k] - 0.2 * u[k], at[k].x, at[k].y);
    const AztecCore::Math::Transformation t = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        AztecCore::Math::PointF(-b, -b), AztecCore::Math::PointF(b, -b), AztecCore::Math::PointF(b, b),
        AztecCore::Math::PointF(-b, b), at[0], at[1], at[2], at[3]);
    AztecCore::Barcode::SymbolCorners start, fitted;
    for (int k = 0; k < 4; ++k) {
        const AztecCore::Math::PointF corner(R * u[k], R * v[k]);
        t.transform(&corner, &start.p[k]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(AztecCore::Barcode::fitToModuleEdges(gray, s.m.width, true, start, fitted));
}

}  // namespace

BENCHMARK(BM_cameraSteepCompact)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_moduleEdgeFit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, vga_blocks, 640, 480, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, vga_qr, 640, 480, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, hd_blocks, 1280, 720, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ringCandidates, fullhd_blocks, 1920, 1080, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, vga_blocks, 640, 480, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, vga_off_centre, 640, 480, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, hd_blocks, 1280, 720, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera, hd_off_centre, 1280, 720, true)->Unit(benchmark::kMicrosecond);
