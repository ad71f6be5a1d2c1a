// SPDX-License-Identifier: Apache-2.0
// Three thresholds over a run of bytes at once, as bit masks: the step of
// the four-level image's binarization.
#pragma once

#include <cstdint>

#include "core/common/Simd.h"

namespace AztecCore {
namespace Barcode {

// Bits i set where in[i] >= low, >= middle and >= high, for the n <= 64
// bytes from in; a threshold above 255 is never reached.
struct AtLeast {
    std::uint64_t low = 0, middle = 0, high = 0;
};

// The SIMD form where the build has one, else the portable one.
AtLeast atLeast(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high);

// One byte at a time.
AtLeast atLeastPortable(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high);

#ifdef VORLIX_SSE2
// Sixteen bytes at a time, the rest by the portable form.
AtLeast atLeastSse2(const unsigned char* in, int n, unsigned int low, unsigned int middle, unsigned int high);
#endif

}  // namespace Barcode
}  // namespace AztecCore
