// SPDX-License-Identifier: Apache-2.0
// The code pages of the ECIs that the built-in converter reads by table,
// generated from iconv by tools/codepages (CodePageTables.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace AztecCore {
namespace Text {

// A byte or pair that the set leaves undefined (U+FFFF is no character).
constexpr std::uint16_t kUnmapped = 0xFFFF;
// A pair whose character lies past the BMP: in the set's `beyond` list.
constexpr std::uint16_t kBeyondBmp = 0xFFFE;

// GB 18030's four-byte sequences B1 B2 B3 B4 (B1, B3 in 81..FE, B2, B4 in
// 30..39), numbered ((B1 - 81) * 10 + B2 - 30) * 1260 + (B3 - 81) * 10 + B4 - 30.
constexpr std::uint32_t kFourByteIndices = 126u * 10u * 126u * 10u;

struct SingleByteSet {
    int eci;
    const std::uint16_t* map;  // 256 code points by byte
};

// A set of single bytes and lead-trail pairs; pairs[(lead - leadLow) *
// (trailHigh - trailLow + 1) + trail - trailLow] for lead and trail within
// their ranges.
struct DoubleByteSet {
    int eci;
    const std::uint16_t* single;  // 256 code points by byte
    const std::uint16_t* pairs;
    unsigned leadLow, leadHigh, trailLow, trailHigh;
    // (lead << 8 | trail, code point) of the kBeyondBmp pairs
    const std::uint32_t* beyond;
    std::size_t beyondCount;
    // GB 18030 only: runs of four-byte indices whose code points follow
    // each other, as (first index, count, first code point) triples
    const std::uint32_t* fourByteRuns;
    std::size_t fourByteRunCount;
};

// The table of `eci`, nullptr where it has none.
const SingleByteSet* singleByteSet(int eci);
const DoubleByteSet* doubleByteSet(int eci);

}  // namespace Text
}  // namespace AztecCore
