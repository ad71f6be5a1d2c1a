// The GrayBuf operations that serve colour images: luma conversion, contrast
// stretch and the edge-moving resampler.
#include <algorithm>
#include <cstddef>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"

namespace AztecCore {
namespace Image {
namespace {

unsigned char luma(unsigned int r, unsigned int g, unsigned int b) {
    return static_cast<unsigned char>((r * 2125u + g * 7154u + b * 721u) / 10000u);
}

// luma() of n pixels, sixteen at a time where SSE2 is there. The weighted
// sum stays below 2^24, so it is exact in single precision, and its
// correctly rounded quotient by 10000 lies at least 1e-4 below the next
// integer unless it is that integer (far more than half a unit in the last
// place below 256): truncating it gives the integer quotient.
void lumaRow(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out, int n) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsRG = _mm_set1_epi32(2125 | (7154 << 16));
    const __m128i weightB = _mm_set1_epi32(721);
    const __m128 divisor = _mm_set1_ps(10000.0f);
    const auto quarter = [&](__m128i r16, __m128i g16, __m128i b16, bool high) {
        const __m128i rg = high ? _mm_unpackhi_epi16(r16, g16) : _mm_unpacklo_epi16(r16, g16);
        const __m128i b0 = high ? _mm_unpackhi_epi16(b16, zero) : _mm_unpacklo_epi16(b16, zero);
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(rg, weightsRG), _mm_madd_epi16(b0, weightB));
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sum), divisor));
    };
    for (; x + 16 <= n; x += 16) {
        const __m128i R = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + x));
        const __m128i G = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + x));
        const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i r16 = h ? _mm_unpackhi_epi8(R, zero) : _mm_unpacklo_epi8(R, zero);
            const __m128i g16 = h ? _mm_unpackhi_epi8(G, zero) : _mm_unpacklo_epi8(G, zero);
            const __m128i b16 = h ? _mm_unpackhi_epi8(B, zero) : _mm_unpacklo_epi8(B, zero);
            half[h] = _mm_packs_epi32(quarter(r16, g16, b16, false), quarter(r16, g16, b16, true));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(half[0], half[1]));
    }
#endif
    for (; x < n; ++x) out[x] = luma(r[x], g[x], b[x]);
}

// Releases the resampler's scratch vectors on every exit path.
struct ScratchRelease {
    std::unique_ptr<std::vector<int>>& d;
    std::unique_ptr<std::vector<float>>& p;
    std::unique_ptr<std::vector<int>>& s;
    ~ScratchRelease() {
        d.reset();
        p.reset();
        s.reset();
    }
};

// First pixel i of a line of `out` pixels with position <= i / out, the
// comparison made in single precision as the edge positions are; `out` when
// there is none.
int firstPixelAt(float position, int out) {
    const double guess = static_cast<double>(position) * out;
    int i = guess <= 0 ? 0 : (guess >= out ? out : static_cast<int>(guess));
    while (i > 0 && position <= static_cast<float>(i - 1) / static_cast<float>(out)) --i;
    while (i < out && !(position <= static_cast<float>(i) / static_cast<float>(out))) ++i;
    return i;
}

// Walks one destination line of `out` pixels: before pixel i the steps of
// the edges placed at or before i / out are added, then the value's low 8
// bits are written.
template <typename Put>
void writeLine(const std::vector<float>& position, const std::vector<int>& step, int edges,
               int first, int out, Put put) {
    int value = first;
    int next = 0;
    int at = edges > 0 ? firstPixelAt(position[0], out) : out;
    for (int i = 0; i < out; ++i) {
        while (i >= at) {
            value += step[static_cast<size_t>(next++)];
            at = next < edges ? firstPixelAt(position[static_cast<size_t>(next)], out) : out;
        }
        put(i, static_cast<unsigned int>(value));
    }
}

}  // namespace

// ITU-R BT.709 luma in integer arithmetic, truncating.
void GrayBuf::fromBuf(const RGBBuf* rgb) {
    if (rgb == nullptr) throw std::invalid_argument("GrayBuf::fromBuf: null image");
    const int w = rgb->getWidth();
    const int h = rgb->getHeight();
    if (w != width || h != height) setSize(w, h);
    if (!isValid()) return;
    const int stride = channel->getStride();
    for (int y = 0; y < height; ++y) {
        const unsigned char* const r = rgb->red->rowCells(y);
        const unsigned char* const g = rgb->green->rowCells(y);
        const unsigned char* const b = rgb->blue->rowCells(y);
        unsigned char* const out = channel->runPointer(static_cast<long long>(y) * stride, width);
        lumaRow(r, g, b, out, width);
    }
}

void GrayBuf::normalize() {
    if (!isValid()) return;
    // one checked run per row, then raw bytes: photographs have tens of
    // millions of pixels
    const auto row = [this](int y) {
        return channel->runPointer(static_cast<long long>(y) * channel->getStride(), width);
    };
    unsigned int lo = channel->get(0, 0);
    unsigned int hi = lo;
    for (int y = 0; y < height; ++y) {
        const unsigned char* r = row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned int v = r[x];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    const unsigned int range = hi - lo == 0 ? 1 : hi - lo;
    unsigned char stretched[256];
    for (unsigned int v = 0; v < 256; ++v) stretched[v] = static_cast<unsigned char>((v - lo) * 255u / range);
    for (int y = 0; y < height; ++y) {
        unsigned char* r = row(y);
        for (int x = 0; x < width; ++x) r[x] = stretched[r[x]];
    }
}

void GrayBuf::initResample(int n) {
    if (n < 0) throw std::invalid_argument("GrayBuf::initResample: negative length");
    const size_t len = static_cast<size_t>(n);
    auto d = std::make_unique<std::vector<int>>(len, 0);
    auto p = std::make_unique<std::vector<float>>(len, 0.0f);
    auto s = std::make_unique<std::vector<int>>(len, 0);
    differences = std::move(d);
    edgePositions = std::move(p);
    edgeSteps = std::move(s);
    resampleLength = n;
}

// Groups runs of rising and of falling differences into one edge each,
// placed at the step-weighted centre of the run, relative to the line length.
int GrayBuf::resampleProcessData() {
    if (!differences || resampleLength <= 0) return 0;
    const std::vector<int>& D = *differences;
    std::vector<float>& position = *edgePositions;
    std::vector<int>& step = *edgeSteps;
    int edges = 0;
    long long total = 0;     // a run's steps sum to at most 255 in magnitude,
    long long weighted = 0;  // but nothing here relies on it
    bool rising = true;
    auto store = [&]() {
        if (total == 0) return;
        position[static_cast<size_t>(edges)] =
            static_cast<float>(weighted) / static_cast<float>(total);
        step[static_cast<size_t>(edges)] = static_cast<int>(total);
        ++edges;
    };
    for (int k = 1; k < resampleLength; ++k) {
        const int dk = D[static_cast<size_t>(k)];
        if ((rising && dk < 0) || (!rising && dk > 0)) {
            store();
            total = 0;
            weighted = 0;
            rising = !rising;
        }
        total += dk;
        weighted += static_cast<long long>(k) * dk;
    }
    store();
    const float inverse = 1.0f / static_cast<float>(resampleLength);
    for (int e = 0; e < edges; ++e) {
        float& p = position[static_cast<size_t>(e)];
        p = (p - 0.5f) * inverse;
    }
    return edges;
}

void GrayBuf::resampleRow(const GrayBuf* source, GrayBuf* destination, int y) {
    if (source == nullptr || destination == nullptr)
        throw std::invalid_argument("GrayBuf::resampleRow: null image");
    if (!differences || source->width != resampleLength)
        throw std::invalid_argument("GrayBuf::resampleRow: source width differs from the resample length");
    if (y < 0 || y >= source->height || y >= destination->height)
        throw std::out_of_range("GrayBuf::resampleRow: row outside the images");
    const int n = resampleLength;
    if (n == 0) return;
    std::vector<int>& D = *differences;
    Channel32& src = *source->channel;
    src.selectRow(y);
    const int first = static_cast<int>(src.rowGet());
    int previous = first;
    D[0] = 0;
    for (int k = 1; k < n; ++k) {
        const int v = static_cast<int>(src.rowGet());
        D[static_cast<size_t>(k)] = v - previous;
        previous = v;
    }
    const int edges = resampleProcessData();
    Channel32& dst = *destination->channel;
    dst.selectRow(y);
    writeLine(*edgePositions, *edgeSteps, edges, first, destination->width,
              [&dst](int i, unsigned int v) { dst.rowPut(i, v); });
}

void GrayBuf::resampleCol(const GrayBuf* source, GrayBuf* destination, int x) {
    if (source == nullptr || destination == nullptr)
        throw std::invalid_argument("GrayBuf::resampleCol: null image");
    if (!differences || source->height != resampleLength)
        throw std::invalid_argument("GrayBuf::resampleCol: source height differs from the resample length");
    if (x < 0 || x >= source->width || x >= destination->width)
        throw std::out_of_range("GrayBuf::resampleCol: column outside the images");
    const int n = resampleLength;
    if (n == 0) return;
    std::vector<int>& D = *differences;
    Channel32& src = *source->channel;
    src.selectCol(x);
    const int first = static_cast<int>(src.colGet(0));
    int previous = first;
    D[0] = 0;
    for (int k = 1; k < n; ++k) {
        const int v = static_cast<int>(src.colGet(k));
        D[static_cast<size_t>(k)] = v - previous;
        previous = v;
    }
    const int edges = resampleProcessData();
    Channel32& dst = *destination->channel;
    dst.selectCol(x);
    writeLine(*edgePositions, *edgeSteps, edges, first, destination->height,
              [&dst](int i, unsigned int v) { dst.colPut(i, v); });
}

// Every edge of the source lands at the same relative place in this image
// with its full step, so two-level images stay two-level. The column pass
// gives what resampleCol gives column by column, but works on bands of
// columns so that reads and writes run along rows: enlarged crops reach
// 4000 x 4000 pixels and a column walk would touch a new cache line for
// every pixel.
void GrayBuf::resampleBinaryImage(const GrayBuf* source) {
    if (source == nullptr) throw std::invalid_argument("GrayBuf::resampleBinaryImage: null source");
    if (!isValid() || !source->isValid()) return;
    ScratchRelease release{differences, edgePositions, edgeSteps};
    auto rows = std::make_unique<GrayBuf>();
    rows->setSize(width, source->height);
    initResample(source->width);
    for (int y = 0; y < source->height; ++y) resampleRow(source, rows.get(), y);

    const int n = rows->height;
    initResample(n);
    constexpr int kBand = 64;
    const size_t len = static_cast<size_t>(n);
    std::vector<int> bandDifferences(kBand * len);
    std::vector<float> bandPositions(kBand * len);
    std::vector<int> bandSteps(kBand * len);
    int first[kBand], previous[kBand], edges[kBand], next[kBand], value[kBand], at[kBand];
    Channel32& in = *rows->channel;
    for (int x0 = 0; x0 < width; x0 += kBand) {
        const int bw = width - x0 < kBand ? width - x0 : kBand;
        for (int k = 0; k < n; ++k) {
            in.selectRow(k);
            for (int j = 0; j < bw; ++j) {
                const int v = static_cast<int>(in.rowGet(x0 + j));
                if (k == 0) first[j] = v;
                bandDifferences[j * len + static_cast<size_t>(k)] = k == 0 ? 0 : v - previous[j];
                previous[j] = v;
            }
        }
        for (int j = 0; j < bw; ++j) {
            std::copy_n(bandDifferences.begin() + static_cast<std::ptrdiff_t>(j * len), len,
                        differences->begin());
            edges[j] = resampleProcessData();
            std::copy_n(edgePositions->begin(), edges[j],
                        bandPositions.begin() + static_cast<std::ptrdiff_t>(j * len));
            std::copy_n(edgeSteps->begin(), edges[j],
                        bandSteps.begin() + static_cast<std::ptrdiff_t>(j * len));
            next[j] = 0;
            value[j] = first[j];
            at[j] = edges[j] > 0 ? firstPixelAt(bandPositions[j * len], height) : height;
        }
        for (int i = 0; i < height; ++i) {
            channel->selectRow(i);
            for (int j = 0; j < bw; ++j) {
                while (i >= at[j]) {
                    const size_t base = j * len;
                    value[j] += bandSteps[base + static_cast<size_t>(next[j]++)];
                    at[j] = next[j] < edges[j]
                                ? firstPixelAt(bandPositions[base + static_cast<size_t>(next[j])], height)
                                : height;
                }
                channel->rowPut(x0 + j, static_cast<unsigned int>(value[j]));
            }
        }
    }
}

}  // namespace Image
}  // namespace AztecCore
