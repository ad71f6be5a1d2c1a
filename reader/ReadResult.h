// SPDX-License-Identifier: Apache-2.0
// Everything a read tells about the symbol nearest the frame centre.
//
// Corners are frame pixels, in the symbol's own order (its top-left corner
// as the symbol reads, then clockwise); the outer edge of the outermost
// modules:
//
//      corners[0] ----- corners[1]
//          |   symbol      |
//      corners[3] ----- corners[2]
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reader/ReadOptions.h"

namespace ZELBarcodeReader {

enum class ReadStatus {
    NothingFound,  // no bullseye with a readable mode message
    NotReadable,   // a symbol was seen (its mode message read) but its data not
    Read,
};

enum class SymbolKind { None, Compact, FullRange, Rune };

struct Corner {
    double x = 0;
    double y = 0;
};

// Bytes from `start` up to the next segment are in the character set of ECI
// `eci`; -1 for bytes that no designator precedes (ISO 8859-1).
struct EciSegment {
    int eci = -1;
    size_t start = 0;
};

struct StructuredAppend {
    int index = 0;  // 1 .. count
    int count = 0;  // 0: the symbol is no part of a structured append
    std::string id;  // may be empty

    bool present() const { return count > 0; }
};

struct ReadResult {
    ReadStatus status = ReadStatus::NothingFound;
    // The message proper: without the structured-append header, without an
    // FNC1 in first or second position, every later FNC1 as byte 29.
    std::vector<unsigned char> bytes;
    // The bytes as UTF-8, each segment by its character set.
    std::string text;
    // False when a segment's character set is unknown to this build; those
    // bytes are in `text` as ISO 8859-1.
    bool textExact = true;
    std::vector<EciSegment> eciSegments;  // at least one when read
    // "]z" and its modifier: 0 plain, 1 FNC1 first (GS1), 2 FNC1 after a
    // letter or two digits, +3 with ECI, +6 with a structured-append header
    // (digits 0-9, then A and B), C for a rune. Empty when nothing was read.
    std::string symbologyIdentifier;
    bool gs1 = false;
    StructuredAppend structuredAppend;
    bool readerInit = false;

    SymbolKind kind = SymbolKind::None;
    int runeValue = -1;  // 0 .. 255 for a rune
    int size = 0;        // modules per side
    int layers = 0;
    int dataCodewords = 0;
    int checkCodewords = 0;      // K: what Reed-Solomon may correct and confirm with
    int correctedCodewords = 0;  // codewords the correction changed (a read symbol)
    // The policy the read was judged by (read() sets it; results of a
    // module matrix are decoded as recognize decodes).
    Verification verification = Verification::Standard;
    int rotation = 0;  // quarter turns clockwise in which the symbol lies
    bool mirrored = false;
    // The search that read it ("first" for the specified one, then the
    // recovery passes by what they read: "light-on-dark", "blur",
    // "thermal"...); empty where it was not read.
    std::string pass;
    bool cornersKnown = false;
    std::array<Corner, 4> corners{};
};

}  // namespace ZELBarcodeReader
