// SPDX-License-Identifier: Apache-2.0
// A candidate point of the photo search with its isolation score.
#pragma once

#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class Position {
public:
    Math::PointI point;
    unsigned int value = 0;  // isolation value at the point, 0..255

    Position() = default;
    Position(Math::PointI p, unsigned int v) : point(p), value(v) {}

    // Orders the highest score first.
    static bool sortFunction(const Position& a, const Position& b) { return a.value > b.value; }
};

}  // namespace Barcode
}  // namespace AztecCore
