// SPDX-License-Identifier: Apache-2.0
// ITU-R BT.709 luma of a row of pixels in integer arithmetic, truncating:
// (2125 R + 7154 G + 721 B) / 10000.
#pragma once

#include "core/common/Simd.h"

namespace AztecCore {
namespace Image {

// out[x] for x < n: the SIMD form where the build has one, else the portable one.
void lumaRow(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out, int n);

// The portable form, one pixel at a time.
void lumaRowPortable(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out,
                     int n);

#ifdef VORLIX_SSE2
// Sixteen pixels at a time, the rest by the portable form.
void lumaRowSse2(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* out, int n);
#endif

}  // namespace Image
}  // namespace AztecCore
