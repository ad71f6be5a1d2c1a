// SPDX-License-Identifier: Apache-2.0
// Which SIMD forms the build compiles, chosen at compile time. Every SIMD
// routine has a portable twin with the same results, which targets without
// the instructions (ARM, or a build with VORLIX_PORTABLE) use instead.
#pragma once

#if defined(__SSE2__) && !defined(VORLIX_PORTABLE)
#define VORLIX_SSE2 1
#endif
