// SPDX-License-Identifier: Apache-2.0
#include "core/locate/BullsEyeStartPoints.h"

#include <cstdint>

#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

int offsetCoordinate(int base, int units) {
    const int64_t v = static_cast<int64_t>(base) + static_cast<int64_t>(units) * BullsEyeStartPoints::step;
    return Math::Basic::truncToInt(static_cast<double>(v));  // saturates far outside any frame
}

}  // namespace

std::array<Math::PointI, BullsEyeStartPoints::count> BullsEyeStartPoints::around(Math::PointI c) {
    std::array<Math::PointI, count> points;
    int k = 0;
    const auto add = [&](int dx, int dy) {
        points[static_cast<size_t>(k++)] = Math::PointI(offsetCoordinate(c.x, dx), offsetCoordinate(c.y, dy));
    };
    add(0, 0);
    for (int i = 1; i <= 2; ++i) {
        for (int dx = -i; dx <= i - 1; ++dx) add(dx, -i);   // top row, rising
        for (int dx = i; dx >= -i + 1; --dx) add(dx, i);    // bottom row, falling
        for (int dy = -i; dy <= i - 1; ++dy) add(-i, dy);   // left column, rising
        for (int dy = i; dy >= -i + 1; --dy) add(i, dy);    // right column, falling
    }
    return points;
}

std::array<Math::PointI, BullsEyeStartPoints::count> BullsEyeStartPoints::everyPointAround(Math::PointI c) {
    std::array<Math::PointI, count> points;
    size_t k = 0;
    const auto add = [&](int dx, int dy) {
        points[k++] = Math::PointI(offsetCoordinate(c.x, dx), offsetCoordinate(c.y, dy));
    };
    add(0, 0);
    for (int i = 1; i <= 2; ++i) {
        for (int dx = -i; dx < i; ++dx) add(dx, -i);   // top, left to right
        for (int dy = -i; dy < i; ++dy) add(i, dy);    // right, downwards
        for (int dx = i; dx > -i; --dx) add(dx, i);    // bottom, right to left
        for (int dy = i; dy > -i; --dy) add(-i, dy);   // left, upwards
    }
    return points;
}

}  // namespace Barcode
}  // namespace AztecCore
