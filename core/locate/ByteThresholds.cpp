// SPDX-License-Identifier: Apache-2.0
#include "core/locate/ByteThresholds.h"

#ifdef VORLIX_SSE2
#include <emmintrin.h>
#endif

namespace AztecCore {
namespace Barcode {
namespace {

using Word = std::uint64_t;

// The bits from `from` on, past a prefix already done.
AtLeast portableFrom(AtLeast r, int from, const unsigned char* in, int n, unsigned int low, unsigned int middle,
                     unsigned int high) {
    for (int i = from; i < n; ++i) {
        r.low |= static_cast<Word>(in[i] >= low) << i;
        r.middle |= static_cast<Word>(in[i] >= middle) << i;
        r.high |= static_cast<Word>(in[i] >= high) << i;
    }
    return r;
}

}  // namespace

AtLeast atLeastPortable(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high) {
    // a byte never reaches a threshold above 255: the comparison says so itself
    return portableFrom(AtLeast{}, 0, in, n, low, middle, high);
}

#ifdef VORLIX_SSE2
AtLeast atLeastSse2(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high) {
    AtLeast r;
    int i = 0;
    // v >= t as max(v, t) == v, sixteen bytes at a time; a threshold above
    // 255 compares as 255 here and its mask is cleared after
    const auto byteOf = [](unsigned int t) { return _mm_set1_epi8(static_cast<char>(t > 255 ? 255 : t)); };
    const __m128i tl = byteOf(low), tm = byteOf(middle), th = byteOf(high);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const auto ge = [&](__m128i t) {
            return static_cast<Word>(static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v))))
                   << i;
        };
        r.low |= ge(tl);
        r.middle |= ge(tm);
        r.high |= ge(th);
    }
    r = portableFrom(r, i, in, n, low, middle, high);
    if (low > 255) r.low = 0;
    if (middle > 255) r.middle = 0;
    if (high > 255) r.high = 0;
    return r;
}
#endif

AtLeast atLeast(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high) {
#ifdef VORLIX_SSE2
    return atLeastSse2(in, n, low, middle, high);
#else
    return atLeastPortable(in, n, low, middle, high);
#endif
}

}  // namespace Barcode
}  // namespace AztecCore
