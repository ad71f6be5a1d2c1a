// SPDX-License-Identifier: Apache-2.0
// True symbols for the false-acceptance measurement: libzint symbols of one
// size whose payload leaves a chosen number of check codewords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/record/BarCode.h"

namespace vorlix_margin {

// Module grid as the data stage takes it: columns [x][y], true for dark.
using Columns = std::vector<std::vector<bool>>;

struct TrueSymbol {
    std::string family;
    std::string payload;
    AztecCore::Barcode::BarCode record;  // as its mode message gives it
    Columns grid;
};

enum class Family { PeriodicText, PeriodicDigits, PeriodicBytes, RandomText };
const char* familyName(Family f);

// Check codewords of zint's default level for a symbol of `totalCodewords`.
int defaultCheckCodewords(int totalCodewords);

// A symbol of `layers` layers (compact or full-range) whose data leaves
// exactly `checkCodewords` check codewords, with a payload of `family`
// (random text drawn from `seed`). False when zint gives no such symbol.
bool makeSymbol(bool compact, int layers, int checkCodewords, Family family, uint64_t seed, TrueSymbol& out);

}  // namespace vorlix_margin
