// SPDX-License-Identifier: Apache-2.0
// Time and peak heap of one call per frame, beside the time of one memcpy of
// the same frame measured in the same run:
//  - recognize on gray frames holding one symbol (compact, 5 and 20 layers),
//    and on a light frame of fine pseudo-random texture without a symbol;
//  - recognize on the frames without an Aztec symbol that vorlix-eval draws
//    (noise, gradients and rings, text clutter, bullseye decoys, QR Code,
//    Data Matrix, targets and logos), as a mix of every kind and kind by kind
//    (each kind up to 12 frames of the size; there are fewer of some kinds at
//    1280 x 720, where the corpus draws few frames of that size): mean, 95th
//    percentile and slowest frame;
//  - the same on frames this corpus lacks: a symbol in view whose mode
//    message reads and whose data is damaged beyond repair (compact and
//    full-range, several sizes), the same symbols partly outside the frame,
//    and textured frames; the mix is every kind, the corpus's and these
//    (corpus_mix the corpus's alone);
//  - the colour camera path (RGB load, then readAztecCamera) on colour
//    versions of the same frames.
// One reader serves every call of a case, as in an app. Times are the
// thread's CPU time, so that other work on a shared machine inflates them
// less; the memcpy is timed the same way. Run on one core, e.g.
//   taskset -c 3 build/plain/bench/bench_recognize --benchmark_filter=empty
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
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
#include "tools/EvalCorpus.h"

namespace {

using namespace vorlix_test;
// CPU time of the calling thread
struct Clock {
    using time_point = double;  // microseconds
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
};

double micros(Clock::time_point t0, Clock::time_point t1) { return t1 - t0; }

double memcpyMicros(const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> dst(frame.size());
    const int reps = 1000;
    auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(dst.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    return micros(t0, Clock::now()) / reps;
}

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// size 0: no symbol, a light frame of fine pseudo-random texture (gray 180..211)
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
// with the most heap bytes one call held live and the page faults per call.
template <class Call>
void measure(benchmark::State& state, const std::vector<uint8_t>& frame, Call call) {
    long long peak = 0;
    const long faults0 = minorFaults();
    auto t0 = Clock::now();
    for (auto _ : state) {
        vorlix_bench::HeapPeak heap;
        call();
        peak = std::max(peak, heap.bytes());
    }
    auto t1 = Clock::now();
    const double iterations = static_cast<double>(state.iterations());
    const double perFrame = micros(t0, t1) / iterations;
    const double faults = static_cast<double>(minorFaults() - faults0) / iterations;
    const double copy = memcpyMicros(frame);
    state.counters["frame_us"] = perFrame;
    state.counters["memcpy_us"] = copy;
    state.counters["ratio"] = perFrame / copy;
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024;
    state.counters["faults"] = faults;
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

// ---- frames without an Aztec symbol, as vorlix-eval draws them -----------

constexpr uint64_t kCorpusSeed = 3;  // not a seed of the golden readings
constexpr int kFramesPerKind = 12;

// The first kFramesPerKind frames of one no-symbol category that come out
// width x height (the corpus picks sizes itself).
const std::vector<vorlix_eval::Frame>& emptyFrames(int category, int width, int height) {
    static std::map<std::vector<int>, std::vector<vorlix_eval::Frame>> cache;
    std::vector<vorlix_eval::Frame>& frames = cache[{category, width, height}];
    if (!frames.empty()) return frames;
    const vorlix_eval::EvalCorpus corpus(kCorpusSeed);
    for (int i = 0; static_cast<int>(frames.size()) < kFramesPerKind && i < 40 * kFramesPerKind; ++i) {
        vorlix_eval::Frame f = corpus.makeFrame(category, i);
        if (f.width == width && f.height == height) frames.push_back(std::move(f));
    }
    return frames;
}

std::vector<int> emptyCategories() {
    std::vector<int> out;
    for (int c = 0; c < static_cast<int>(vorlix_eval::EvalCorpus::categories().size()); ++c)
        if (!vorlix_eval::EvalCorpus::hasAztec(c)) out.push_back(c);
    return out;
}

// ---- unreadable symbols in view, and textures ------------------------------

enum class Unreadable { DamagedCompact, DamagedFullRange, PartlyOutside, Texture };
struct UnreadableKind {
    const char* name;
    Unreadable kind;
};
constexpr UnreadableKind kUnreadableKinds[] = {{"damaged_compact", Unreadable::DamagedCompact},
                                               {"damaged_full_range", Unreadable::DamagedFullRange},
                                               {"partly_outside", Unreadable::PartlyOutside},
                                               {"texture", Unreadable::Texture}};
constexpr int kDamagedPerKind = 6;

// Value noise: bilinear between random levels on a grid of `cell` px.
void addValueNoise(std::vector<unsigned char>& g, int W, int H, int cell, int amplitude, std::mt19937& rng) {
    const int gw = W / cell + 2, gh = H / cell + 2;
    std::vector<int> level(static_cast<size_t>(gw) * static_cast<size_t>(gh));
    std::uniform_int_distribution<int> v(-amplitude, amplitude);
    for (int& l : level) l = v(rng);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int cx = x / cell, cy = y / cell;
            const double fx = (x % cell) / static_cast<double>(cell), fy = (y % cell) / static_cast<double>(cell);
            const auto at = [&](int i, int j) { return level[static_cast<size_t>(j) * gw + static_cast<size_t>(i)]; };
            const double n = (1 - fy) * ((1 - fx) * at(cx, cy) + fx * at(cx + 1, cy)) +
                             fy * ((1 - fx) * at(cx, cy + 1) + fx * at(cx + 1, cy + 1));
            unsigned char& p = g[static_cast<size_t>(y) * W + x];
            p = static_cast<unsigned char>(std::clamp(p + static_cast<int>(std::lround(n)), 0, 255));
        }
}

// Texture i: 0 fine pseudo-random (as vga_texture), 1 blotches, 2 grain
// (stripes with noise along them), 3 woven cloth; three strengths each.
std::vector<unsigned char> textureFrame(int W, int H, int i) {
    std::vector<unsigned char> g(static_cast<size_t>(W) * static_cast<size_t>(H), 150);
    std::mt19937 rng(static_cast<uint32_t>(100 + i));
    const int strength = 1 + i / 4;  // 1..3
    switch (i % 4) {
        case 0:
            for (size_t k = 0; k < g.size(); ++k)
                g[k] = static_cast<unsigned char>(211 - 31 * static_cast<size_t>(strength) +
                                                  ((k * 2654435761u) >> 27) * static_cast<size_t>(strength));
            break;
        case 1:
            addValueNoise(g, W, H, 24, 20 * strength, rng);
            addValueNoise(g, W, H, 3, 8 * strength, rng);
            break;
        case 2:
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    g[static_cast<size_t>(y) * W + x] = static_cast<unsigned char>(
                        140 + 25 * strength * std::sin(0.35 * x + 3 * std::sin(0.02 * y)));
            addValueNoise(g, W, H, 4, 10 * strength, rng);
            break;
        default:
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool warp = ((x / 3) + (y / 3)) % 2 == 0;
                    g[static_cast<size_t>(y) * W + x] =
                        static_cast<unsigned char>(warp ? 150 + 20 * strength : 150 - 20 * strength);
                }
            addValueNoise(g, W, H, 16, 15 * strength, rng);
            break;
    }
    return g;
}

// Frame i of a kind, width x height. Damaged symbols: compact 1-4 layers
// and full-range 2-12 layers at 3-7 px (larger at 1280 x 720), turned,
// some blurred and noisy; partly outside: the same symbols with a third or
// more of their side beyond a frame edge.
vorlix_eval::Frame unreadableFrame(Unreadable kind, int i, int width, int height) {
    vorlix_eval::Frame f;
    f.width = width;
    f.height = height;
    if (kind == Unreadable::Texture) {
        f.pixels = textureFrame(width, height, i);
        return f;
    }
    static const int compactSizes[] = {1, 2, 3, 4, 4, 3};
    static const int fullSizes[] = {6, 8, 10, 12, 14, 16};
    const bool compact = kind == Unreadable::DamagedCompact || (kind == Unreadable::PartlyOutside && i % 2 == 0);
    const int sizeOption = compact ? compactSizes[i % 6] : fullSizes[i % 6];
    const vorlix_test::ModuleMatrix m = vorlix_test::randomDataSymbol(sizeOption, static_cast<uint32_t>(1000 + i));
    vorlix_test::RenderOptions o;
    o.width = width;
    o.height = height;
    const double scale = height / 480.0;
    o.moduleSize = scale * (compact ? 4.0 + i % 4 : 3.0 + i % 3);
    o.angleDeg = 7.0 + 23.0 * i;
    o.blurSigma = i % 3 == 0 ? 0.6 * scale : 0;
    o.noiseSigma = i % 2 == 0 ? 6 : 0;
    o.seed = static_cast<uint32_t>(i + 1);
    if (kind == Unreadable::PartlyOutside) {
        // the symbol's centre a sixth of its side inside the frame edge
        const double half = m.width * o.moduleSize / 2;
        const double inside = half / 3;
        if (i % 4 < 2) o.offsetX = (i % 2 == 0 ? 1 : -1) * (width / 2.0 - inside);
        else o.offsetY = (i % 2 == 0 ? 1 : -1) * (height / 2.0 - inside);
        // keep the bullseye in the frame
        const double core = (compact ? 6 : 8) * o.moduleSize;
        o.offsetX = std::clamp(o.offsetX, -(width / 2.0 - core), width / 2.0 - core);
        o.offsetY = std::clamp(o.offsetY, -(height / 2.0 - core), height / 2.0 - core);
    }
    f.pixels = vorlix_test::renderFrame(m, o);
    return f;
}

const std::vector<vorlix_eval::Frame>& unreadableFrames(Unreadable kind, int width, int height) {
    static std::map<std::vector<int>, std::vector<vorlix_eval::Frame>> cache;
    std::vector<vorlix_eval::Frame>& frames = cache[{static_cast<int>(kind), width, height}];
    if (!frames.empty()) return frames;
    const int count = kind == Unreadable::Texture ? kFramesPerKind : kDamagedPerKind;
    for (int i = 0; i < count; ++i) frames.push_back(unreadableFrame(kind, i, width, height));
    return frames;
}

// One iteration reads every frame once. Each frame's time is its median over
// the iterations; mean_us, p95_us and max_us are taken over the frames.
void timeFrameSet(benchmark::State& state, const std::vector<const vorlix_eval::Frame*>& frames) {
    if (frames.empty()) {
        state.SkipWithError("no frames of that size");
        return;
    }
    auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    for (const auto* f : frames)
        if (!reader->recognizeRawData(f->pixels, f->width, f->height).empty()) {
            state.SkipWithError("a frame without an Aztec symbol read as one");
            return;
        }
    std::vector<std::vector<double>> times(frames.size());
    long long peak = 0;
    const long faults0 = minorFaults();
    for (auto _ : state) {
        for (size_t i = 0; i < frames.size(); ++i) {
            const vorlix_eval::Frame& f = *frames[i];
            vorlix_bench::HeapPeak heap;
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(reader->recognizeRawData(f.pixels, f.width, f.height));
            times[i].push_back(micros(t0, Clock::now()));
            peak = std::max(peak, heap.bytes());
        }
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(frames.size());
    std::vector<double> perFrame;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        perFrame.push_back(t[t.size() / 2]);
    }
    std::sort(perFrame.begin(), perFrame.end());
    double sum = 0;
    for (double t : perFrame) sum += t;
    const double mean = sum / static_cast<double>(perFrame.size());
    const size_t p95 = std::min(perFrame.size() - 1, (perFrame.size() * 95 + 99) / 100 - 1);
    const double copy = memcpyMicros(frames[0]->pixels);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["mean_us"] = mean;
    state.counters["p95_us"] = perFrame[p95];
    state.counters["max_us"] = perFrame.back();
    state.counters["memcpy_us"] = copy;
    state.counters["ratio"] = mean / copy;
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024;
    state.counters["faults"] = static_cast<double>(minorFaults() - faults0) / calls;
}

// category -1: the mix of every no-symbol kind the corpus has, and with
// `unreadable` the kinds above as well
void BM_empty(benchmark::State& state, int category, int width, int height, bool unreadable) {
    std::vector<const vorlix_eval::Frame*> frames;
    for (int c : category < 0 ? emptyCategories() : std::vector<int>{category})
        for (const auto& f : emptyFrames(c, width, height)) frames.push_back(&f);
    if (unreadable)
        for (const UnreadableKind& k : kUnreadableKinds)
            for (const auto& f : unreadableFrames(k.kind, width, height)) frames.push_back(&f);
    timeFrameSet(state, frames);
}

void BM_unreadable(benchmark::State& state, Unreadable kind, int width, int height) {
    std::vector<const vorlix_eval::Frame*> frames;
    for (const auto& f : unreadableFrames(kind, width, height)) frames.push_back(&f);
    timeFrameSet(state, frames);
}

// ---- colour camera path ---------------------------------------------------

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
    AztecCore::Barcode::ImageProcessor ip;  // one for every call, as an app keeps it
    std::string status;
    const auto readOnce = [&] {
        image.fromWriteableBitmapRGB(frame, width, height);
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

// Registers the no-symbol cases: the mix at both sizes, then each kind alone.
int registerEmptyCases() {
    const std::vector<std::string>& names = vorlix_eval::EvalCorpus::categories();
    const struct { const char* name; int w, h; } sizes[] = {{"vga", 640, 480}, {"hd", 1280, 720}};
    for (const auto& s : sizes) {
        benchmark::RegisterBenchmark((std::string("BM_empty/") + s.name + "_mix").c_str(), BM_empty, -1, s.w, s.h,
                                     true)
            ->Unit(benchmark::kMicrosecond)->MinTime(2.0);
        benchmark::RegisterBenchmark((std::string("BM_empty/") + s.name + "_corpus_mix").c_str(), BM_empty, -1, s.w,
                                     s.h, false)
            ->Unit(benchmark::kMicrosecond)->MinTime(2.0);
    }
    for (const auto& s : sizes) {
        for (int c : emptyCategories()) {
            std::string kind = names[static_cast<size_t>(c)].substr(std::strlen("no symbol: "));
            std::replace(kind.begin(), kind.end(), ' ', '_');
            benchmark::RegisterBenchmark((std::string("BM_empty/") + s.name + "_" + kind).c_str(), BM_empty, c,
                                         s.w, s.h, false)
                ->Unit(benchmark::kMicrosecond)->MinTime(1.0);
        }
        for (const UnreadableKind& k : kUnreadableKinds)
            benchmark::RegisterBenchmark((std::string("BM_empty/") + s.name + "_" + k.name).c_str(), BM_unreadable,
                                         k.kind, s.w, s.h)
                ->Unit(benchmark::kMicrosecond)->MinTime(1.0);
    }
    return 0;
}
const int emptyCasesRegistered = registerEmptyCases();

}  // namespace

BENCHMARK_CAPTURE(BM_recognize, vga_compact, 640, 480, 3, 5.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_full5, 640, 480, 9, 5.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_full20, 640, 480, 24, 4.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, vga_texture, 640, 480, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_compact, 1280, 720, 3, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_full5, 1280, 720, 9, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_full20, 1280, 720, 24, 6.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_recognize, hd_texture, 1280, 720, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, vga_full20, 640, 480, 24, 4.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, vga_texture, 640, 480, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, hd_full5, 1280, 720, 9, 8.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_camera_rgb, hd_texture, 1280, 720, 0, 0)->Unit(benchmark::kMicrosecond);
