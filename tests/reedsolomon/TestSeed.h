// SPDX-License-Identifier: Apache-2.0
// The seed of the randomised Reed-Solomon tests: VORLIX_SEED=<seed> when
// set (to reproduce a failure; the tests print the seed they used), else a
// fresh one.
#pragma once

#include <cstdlib>
#include <random>

namespace vorlix_test {

inline unsigned baseSeed() {
    if (const char* s = std::getenv("VORLIX_SEED")) return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return std::random_device{}();
}

}  // namespace vorlix_test
