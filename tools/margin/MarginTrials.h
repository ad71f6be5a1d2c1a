// SPDX-License-Identifier: Apache-2.0
// One attempt of the false-acceptance measurement: a grid that is not the
// symbol's (or is damaged), handed to the data stage with a record, and
// whether the data stage, and the verification margin, accept it.
#pragma once

#include <cstdint>
#include <random>

#include "tools/margin/MarginSymbols.h"

namespace vorlix_margin {

enum class Kind { Random, Garbage, Phase, Mapping, Layers, Damage };
constexpr int kKinds = 6;
const char* kindName(Kind k);

struct Tally {
    long long attempts = 0;
    long long acceptedWrong = 0;        // bytes returned, not the payload
    long long acceptedWrongMargin = 0;  // the same, and the margin passed
    long long acceptedRight = 0;
    long long acceptedRightMargin = 0;
    void add(const Tally& o);
};

void attempt(const TrueSymbol& symbol, Kind kind, std::mt19937_64& rng, Tally& tally);

}  // namespace vorlix_margin
