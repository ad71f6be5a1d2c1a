// SPDX-License-Identifier: Apache-2.0
// Centres the centre stage found in one frame, by start point and window
// radius. The stage reads only the frame and the window it binarizes itself,
// and its fill marks keep every pixel's class, so an attempt at a start point
// tried before with the same window binarizes the window again but need not
// fill it. One memo serves one frame; the caller holds it for the call.
#pragma once

#include <vector>

#include "core/math/PointF.h"
#include "core/math/PointI.h"

namespace AztecCore {
namespace Barcode {

class CentreMemo {
public:
    // The centre found at `start` with window radius `radius`, or null.
    const Math::PointF* find(Math::PointI start, int radius) const {
        for (const Entry& e : entries)
            if (e.start.x == start.x && e.start.y == start.y && e.radius == radius) return &e.centre;
        return nullptr;
    }
    void add(Math::PointI start, int radius, Math::PointF centre) { entries.push_back({start, radius, centre}); }

private:
    struct Entry {
        Math::PointI start;
        int radius;
        Math::PointF centre;
    };
    std::vector<Entry> entries;
};

}  // namespace Barcode
}  // namespace AztecCore
