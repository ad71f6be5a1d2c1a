// SPDX-License-Identifier: Apache-2.0
// The distinct symbols of one image, as several searches report them: a
// symbol that two passes or two candidates found is kept once, read rather
// than only seen.
#pragma once

#include <vector>

#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

class SymbolSet {
public:
    // Keeps `r` unless it is a symbol held already (see sameSymbol). A read
    // replaces a held symbol that was only seen; false when `r` added nothing.
    // Results that are neither read nor seen are not kept.
    bool add(const ReadResult& r);

    // Whether (x, y) lies inside a held symbol's corners.
    bool covers(double x, double y) const;

    // The symbols, nearest the image centre (cx, cy) first.
    std::vector<ReadResult> ordered(double cx, double cy) const;

    size_t size() const { return held.size(); }

private:
    std::vector<ReadResult> held;
};

// Whether two results are the same symbol: the centre of either lies inside
// the other's corners. Where one has no corners, two reads of equal bytes
// and kind are taken as one.
bool sameSymbol(const ReadResult& a, const ReadResult& b);

// The middle of a result's corners (the bullseye's centre, on a flat symbol).
Corner centreOf(const ReadResult& r);

}  // namespace ZELBarcodeReader
