// SPDX-License-Identifier: Apache-2.0
// Worst cases: time and peak heap of one call on hostile frames and
// photographs, at 640 x 480, 1920 x 1080 and 4000 x 3000 (and 8000 x 6000
// with VORLIX_BENCH_BIG=1 in the environment: those frames take hundreds of
// MiB and long calls). Camera path: recognizeRawData on gray frames, and
// read beside readAll on the same frames. Photo path: readAztecPhoto on
// colour photographs, readAllPhoto on their gray. Reports, never asserts.
// Among the families, symbols whose bullseye and mode message are valid over
// random data (random_data_*): a compact one at the centre and tiled over the
// camera frame, and a 32-layer one at 1.5-2.5 px per module, alone and tiled,
// in the photograph.
//
//   bench_worst_case --benchmark_filter=camera/   (or photo/)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/HeapCounter.h"
#include "bench/HostileSymbols.h"
#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using Gray = std::vector<uint8_t>;

struct Size {
    int width, height;
};

// Square rings around (cx, cy): ring k (Chebyshev distance k modules from
// the centre module) is dark for even k up to `rings`; ring rings + 1 holds
// random modules, like a mode-message ring that reads as nothing.
void drawBullseye(Gray& g, int W, int H, double cx, double cy, double module, int rings,
                  std::mt19937& rng) {
    const int reach = static_cast<int>((rings + 1.5) * module) + 1;
    std::vector<uint8_t> modeRing(static_cast<size_t>(8 * (rings + 1)) + 8);
    for (auto& m : modeRing) m = static_cast<uint8_t>(rng() & 1);
    for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(H, static_cast<int>(cy) + reach); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(W, static_cast<int>(cx) + reach);
             ++x) {
            const double u = (x + 0.5 - cx) / module, v = (y + 0.5 - cy) / module;
            const int mu = static_cast<int>(std::floor(u + 0.5)), mv = static_cast<int>(std::floor(v + 0.5));
            const int k = std::max(std::abs(mu), std::abs(mv));
            bool dark;
            if (k <= rings) dark = k % 2 == 0;
            else if (k == rings + 1) dark = modeRing[static_cast<size_t>(mu * 7 + mv * 13 + 1000) % modeRing.size()] != 0;
            else continue;
            g[static_cast<size_t>(y) * W + x] = dark ? 25 : 230;
        }
}

Gray uniform(Size s) { return Gray(static_cast<size_t>(s.width) * s.height, 128); }

Gray saltAndPepper(Size s, double share) {
    Gray g(static_cast<size_t>(s.width) * s.height, 128);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (auto& p : g) {
        const double r = u(rng);
        if (r < share / 2) p = 0;
        else if (r < share) p = 255;
    }
    return g;
}

// dark dots of 2 x 2 pixels every 5 pixels on light
Gray dots(Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height, 220);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (x % 5 < 2 && y % 5 < 2) g[static_cast<size_t>(y) * s.width + x] = 30;
    return g;
}

// concentric squares of 4 px around the frame centre, over the whole frame
Gray concentricSquares(Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int k = std::max(std::abs(x - s.width / 2), std::abs(y - s.height / 2)) / 4;
            g[static_cast<size_t>(y) * s.width + x] = k % 2 == 0 ? 30 : 220;
        }
    return g;
}

// the frame tiled with full-range bullseyes whose modules are 6-24 px
Gray tiledDecoys(Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height, 220);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> modulePx(6, 24);
    const int tile = 17 * 24;
    for (int ty = 0; ty < s.height; ty += tile)
        for (int tx = 0; tx < s.width; tx += tile)
            drawBullseye(g, s.width, s.height, tx + tile / 2.0, ty + tile / 2.0, modulePx(rng), 6, rng);
    // one decoy exactly at the centre, where the camera path starts
    drawBullseye(g, s.width, s.height, s.width / 2.0, s.height / 2.0, modulePx(rng), 6, rng);
    return g;
}

// bullseyes at the centre and around it, drowned in Gaussian noise
Gray noisyBullseyes(Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height, 200);
    std::mt19937 rng(13);
    const double module = std::max(3.0, std::min(s.width, s.height) / 120.0);
    for (int i = -1; i <= 1; ++i)
        drawBullseye(g, s.width, s.height, s.width / 2.0 + i * 20 * module, s.height / 2.0, module, 6, rng);
    std::normal_distribution<double> noise(0, 45);
    for (auto& p : g) p = static_cast<uint8_t>(std::clamp(p + noise(rng), 0.0, 255.0));
    return g;
}

// A 32-layer full-range symbol whose data modules are random: bullseye,
// mode message and reference grid are intact, so every attempt reaches the
// codeword correction and fails there.
Gray garbageSymbol(Size s) {
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("garbage", 36, 1);
    std::mt19937 rng(17);
    const int c = m.width / 2;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const bool core = std::max(std::abs(x - c), std::abs(y - c)) <= 7;
            const bool grid = (x - c) % 16 == 0 || (y - c) % 16 == 0;
            if (!core && !grid) m.set(x, y, (rng() & 1) != 0);
        }
    vorlix_test::RenderOptions o;
    o.width = s.width;
    o.height = s.height;
    o.moduleSize = std::max(3.0, std::min(s.width, s.height) / 170.0);
    o.supersample = 2;
    return vorlix_test::renderFrame(m, o);
}

// A compact 4-layer symbol whose bullseye and mode message are valid and
// whose data modules are random, at the frame centre (5 px modules at
// 640 x 480, larger with the frame), turned 12 degrees.
Gray randomDataCompact(Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height, 220);
    vorlix_test::RenderOptions o;
    o.width = s.width;
    o.height = s.height;
    o.moduleSize = std::max(5.0, std::min(s.width, s.height) / 96.0);
    o.angleDeg = 12;
    o.supersample = 2;
    return vorlix_test::renderFrame(vorlix_test::randomDataSymbol(4, 23), o);
}

// The frame tiled with such symbols at 4-8 px per module, each turned its own way.
Gray randomDataCompactTiled(Size s) { return vorlix_bench::tiledRandomData(s.width, s.height, 4, 4, 8, 29); }

struct Family {
    const char* name;
    std::function<Gray(Size)> make;
};

const std::vector<Family>& cameraFamilies() {
    static const std::vector<Family> f = {
        {"uniform", uniform},
        {"salt_pepper_1", [](Size s) { return saltAndPepper(s, 0.01); }},
        {"salt_pepper_10", [](Size s) { return saltAndPepper(s, 0.10); }},
        {"salt_pepper_50", [](Size s) { return saltAndPepper(s, 0.50); }},
        {"dots", dots},
        {"concentric_squares", concentricSquares},
        {"tiled_decoys", tiledDecoys},
        {"garbage_32_layers", garbageSymbol},
        {"noisy_bullseyes", noisyBullseyes},
        {"random_data_compact", randomDataCompact},
        {"random_data_compact_tiled", randomDataCompactTiled},
    };
    return f;
}

// Photographs: desk-gray with, per family, bullseye decoys, a QR code, a
// Data Matrix symbol or noise.
Gray photoGray(const std::string& family, Size s) {
    Gray g(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            g[static_cast<size_t>(y) * s.width + x] = static_cast<uint8_t>(120 + (60 * x) / s.width + (30 * y) / s.height);
    std::mt19937 rng(19);
    auto paste = [&](const vorlix_test::ModuleMatrix& m, double module) {
        vorlix_test::RenderOptions o;
        o.width = o.height = static_cast<int>((m.width + 8) * module);
        o.moduleSize = module;
        o.supersample = 2;
        const Gray patch = vorlix_test::renderFrame(m, o);
        const int x0 = s.width / 3, y0 = s.height / 3;
        for (int y = 0; y < o.height && y0 + y < s.height; ++y)
            for (int x = 0; x < o.width && x0 + x < s.width; ++x)
                g[static_cast<size_t>(y0 + y) * s.width + x0 + x] = patch[static_cast<size_t>(y) * o.width + x];
    };
    if (family == "decoys_5") {
        for (int i = 0; i < 5; ++i)
            drawBullseye(g, s.width, s.height, s.width * (i + 1) / 6.0, s.height / 2.0, 10, 6, rng);
    } else if (family == "decoys_64") {
        std::uniform_int_distribution<int> modulePx(8, 16);
        for (int i = 0; i < 64; ++i)
            drawBullseye(g, s.width, s.height, s.width * (i % 8 + 0.5) / 8.0, s.height * (i / 8 + 0.5) / 8.0,
                         modulePx(rng), 6, rng);
    } else if (family == "qr") {
        paste(vorlix_test::encodeSymbology(vorlix_test::symbologyQr(), "https://example.org/worst-case"), 5);
    } else if (family == "data_matrix") {
        paste(vorlix_test::encodeSymbology(vorlix_test::symbologyDataMatrix(), "Data Matrix worst case"), 6);
    } else if (family == "noise") {
        std::uniform_int_distribution<int> v(0, 255);
        for (auto& p : g) p = static_cast<uint8_t>(v(rng));
    } else if (family.rfind("random_data_32_", 0) == 0) {
        // a 32-layer symbol with valid bullseye, mode message and reference
        // grid over random data, at the family's px per module (tiled: one
        // per tile, 1.5-2.5 px each)
        if (family == "random_data_32_tiled") return vorlix_bench::tiledRandomData(s.width, s.height, 36, 1.5, 2.5, 31);
        const double module = std::atof(family.c_str() + std::strlen("random_data_32_"));
        vorlix_test::RenderOptions o;
        o.width = o.height = static_cast<int>((151 + 8) * module) + 1;
        o.moduleSize = module;
        o.angleDeg = 9;
        o.supersample = 2;
        vorlix_bench::pasteRender(g, s.width, s.height, vorlix_test::randomDataSymbol(36, 37), o,
                                  (s.width - o.width) / 2, (s.height - o.height) / 2);
    } else if (family == "aztec") {  // one readable symbol, for comparison
        paste(vorlix_test::encodeAztec("Worst-case photograph", 3), 1.7);
    }
    return g;
}

const char* const kPhotoFamilies[] = {"aztec",           "decoys_5",          "decoys_64",
                                      "qr",              "data_matrix",       "noise",
                                      "random_data_32_1.5", "random_data_32_2.0", "random_data_32_2.5",
                                      "random_data_32_tiled"};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// worst_ms is the calling thread's processor time, which a shared machine
// disturbs far less than the wall clock. peak_heap_MiB is the most any call
// held beyond what was live before it; later_peak_heap_MiB the same over the
// calls after the first, which find the buffers a reader keeps between
// frames already there.
template <class Call>
void measure(benchmark::State& state, Call call) {
    long long peak = 0, laterPeak = 0;
    double worst = 0;
    bool first = true;
    for (auto _ : state) {
        vorlix_bench::HeapPeak heap;
        const double t0 = threadCpuMs();
        call();
        worst = std::max(worst, threadCpuMs() - t0);
        peak = std::max(peak, heap.bytes());
        if (!first) laterPeak = std::max(laterPeak, heap.bytes());
        first = false;
    }
    state.counters["worst_ms"] = worst;
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1 << 20);
    if (state.iterations() > 1) state.counters["later_peak_heap_MiB"] = static_cast<double>(laterPeak) / (1 << 20);
}

void registerAll() {
    std::vector<Size> sizes = {{640, 480}, {1920, 1080}, {4000, 3000}};
    const char* big = std::getenv("VORLIX_BENCH_BIG");
    if (big != nullptr && std::string(big) == "1") sizes.push_back({8000, 6000});
    for (const Size s : sizes) {
        const std::string dims = std::to_string(s.width) + "x" + std::to_string(s.height);
        for (const Family& f : cameraFamilies()) {
            benchmark::RegisterBenchmark(("camera/" + dims + "/" + f.name).c_str(), [s, f](benchmark::State& st) {
                const Gray frame = f.make(s);
                const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
                size_t bytes = 0;
                measure(st, [&] { bytes = reader->recognizeRawData(frame, s.width, s.height).size(); });
                st.counters["read_bytes"] = static_cast<double>(bytes);
                st.counters["frame_MiB"] = static_cast<double>(frame.size()) / (1 << 20);
            })->Unit(benchmark::kMillisecond)->Iterations(s.width > 2000 ? 2 : 3);
            // read and readAll on the same frame, for readAll's bound beside read
            for (const bool all : {false, true}) {
                const std::string path = std::string(all ? "readAll/" : "read/") + dims + "/" + f.name;
                benchmark::RegisterBenchmark(path.c_str(), [s, f, all](benchmark::State& st) {
                    const Gray frame = f.make(s);
                    const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
                    ZELBarcodeReader::ImageView v;
                    v.data = frame.data();
                    v.size = frame.size();
                    v.width = v.rowStride = s.width;
                    v.height = s.height;
                    size_t found = 0;
                    measure(st, [&] {
                        found = all ? reader->readAll(v).size()
                                    : reader->read(v).status != ZELBarcodeReader::ReadStatus::NothingFound;
                    });
                    st.counters["found"] = static_cast<double>(found);
                })->Unit(benchmark::kMillisecond)->Iterations(s.width > 2000 ? 2 : 3);
            }
        }
        for (const char* family : kPhotoFamilies) {
            const std::string name = family;
            benchmark::RegisterBenchmark(("photo/" + dims + "/" + name).c_str(), [s, name](benchmark::State& st) {
                const Gray g = photoGray(name, s);
                std::vector<unsigned char> rgb;
                rgb.reserve(g.size() * 3);
                for (uint8_t v : g) rgb.insert(rgb.end(), {v, v, v});
                AztecCore::Image::RGBBuf image;
                image.fromWriteableBitmapRGB(rgb, s.width, s.height);
                rgb = {};
                int result = 0;
                std::string status;
                measure(st, [&] {
                    AztecCore::Barcode::ImageProcessor ip;
                    result = ip.readAztecPhoto(&image, status);
                });
                st.counters["result"] = result;
                st.SetLabel(status);
            })->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("readAllPhoto/" + dims + "/" + name).c_str(), [s, name](benchmark::State& st) {
                const Gray g = photoGray(name, s);
                const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
                ZELBarcodeReader::ImageView v;
                v.data = g.data();
                v.size = g.size();
                v.width = v.rowStride = s.width;
                v.height = s.height;
                size_t found = 0;
                measure(st, [&] { found = reader->readAllPhoto(v).size(); });
                st.counters["found"] = static_cast<double>(found);
            })->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
