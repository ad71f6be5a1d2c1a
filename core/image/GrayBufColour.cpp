// SPDX-License-Identifier: Apache-2.0
// The GrayBuf operations that serve colour images: luma conversion and
// contrast stretch.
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

}  // namespace Image
}  // namespace AztecCore
