// SPDX-License-Identifier: Apache-2.0
#include "core/image/LumaRow.h"

#ifdef VORLIX_SSE2
#include <emmintrin.h>
#endif

namespace AztecCore {
namespace Image {

void lumaRowPortable(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out,
                     int n) {
    for (int x = 0; x < n; ++x)
        out[x] = static_cast<unsigned char>((r[x] * 2125u + g[x] * 7154u + b[x] * 721u) / 10000u);
}

#ifdef VORLIX_SSE2
// The weighted sum stays below 2^24, so it is exact in single precision, and
// its correctly rounded quotient by 10000 lies at least 1e-4 below the next
// integer unless it is that integer (far more than half a unit in the last
// place below 256): truncating it gives the integer quotient.
void lumaRowSse2(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out, int n) {
    int x = 0;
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
    if (x < n) lumaRowPortable(r + x, g + x, b + x, out + x, n - x);
}
#endif

void lumaRow(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out, int n) {
#ifdef VORLIX_SSE2
    lumaRowSse2(r, g, b, out, n);
#else
    lumaRowPortable(r, g, b, out, n);
#endif
}

}  // namespace Image
}  // namespace AztecCore
