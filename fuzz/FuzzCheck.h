// SPDX-License-Identifier: Apache-2.0
// A property a fuzz target asserts: a failed check aborts, so libFuzzer
// keeps the input as a crash and a replay stops at the same place.
#pragma once

#include <cstdio>
#include <cstdlib>

#define VORLIX_FUZZ_CHECK(condition, what)                             \
    do {                                                               \
        if (!(condition)) {                                            \
            std::fprintf(stderr, "fuzz check failed: %s\n", (what));   \
            std::abort();                                              \
        }                                                              \
    } while (0)
