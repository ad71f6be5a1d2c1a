// SPDX-License-Identifier: Apache-2.0
#include "reader/SymbolSet.h"

#include <algorithm>

namespace ZELBarcodeReader {
namespace {

// Inside a convex quadrilateral in either turning order: the point lies on
// the same side of all four edges.
bool inside(const std::array<Corner, 4>& q, double x, double y) {
    // For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1) all four products are
    // positive; the opposite turning order makes them negative. A zero counts for neither side, so
    // points on the border are inside.
    int positive = 0, negative = 0;
    for (size_t k = 0; k < 4; ++k) {
        const Corner& a = q[k];
        const Corner& b = q[(k + 1) % 4];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    return positive == 0 || negative == 0;
}

bool kept(const ReadResult& r) { return r.status == ReadStatus::Read || r.status == ReadStatus::NotReadable; }

}  // namespace

Corner centreOf(const ReadResult& r) {
    Corner c;
    for (const Corner& k : r.corners) {
        c.x += k.x / 4;
        c.y += k.y / 4;
    }
    return c;
}

bool sameSymbol(const ReadResult& a, const ReadResult& b) {
    // Without both outlines only content can tell, so a result that was merely seen matches
    // nothing here and is held separately.
    if (!a.cornersKnown || !b.cornersKnown)
        return a.status == ReadStatus::Read && b.status == ReadStatus::Read && a.kind == b.kind && a.bytes == b.bytes &&
               a.runeValue == b.runeValue;
    const Corner ca = centreOf(a), cb = centreOf(b);
    return inside(b.corners, ca.x, ca.y) || inside(a.corners, cb.x, cb.y);
}

bool SymbolSet::add(const ReadResult& r) {
    if (!kept(r)) return false;
    for (ReadResult& h : held) {
        if (!sameSymbol(h, r)) continue;
        // The new result takes over the held one's place when it is read and the other was not, or
        // when the status is equal and only it has corners. A seen result never displaces a read
        // one.
        const bool better = (r.status == ReadStatus::Read && h.status != ReadStatus::Read) ||
                            (r.status == h.status && r.cornersKnown && !h.cornersKnown);
        if (better) h = r;
        return better;
    }
    held.push_back(r);
    return true;
}

bool SymbolSet::covers(double x, double y) const {
    for (const ReadResult& h : held)
        if (h.cornersKnown && inside(h.corners, x, y)) return true;
    return false;
}

std::vector<ReadResult> SymbolSet::ordered(double cx, double cy) const {
    // results without corners lie where the centre search found them
    const auto distance = [&](const ReadResult& r) {
        // Distance 0 sorts these first, and leaves their unset corners out of the calculation.
        if (!r.cornersKnown) return 0.0;
        const Corner c = centreOf(r);
        return (c.x - cx) * (c.x - cx) + (c.y - cy) * (c.y - cy);
    };
    std::vector<ReadResult> out = held;
    // Squared distances order as the distances do, and the stable sort keeps ties in the order
    // they were held.
    std::stable_sort(out.begin(), out.end(),
                     [&](const ReadResult& a, const ReadResult& b) { return distance(a) < distance(b); });
    return out;
}

}  // namespace ZELBarcodeReader
