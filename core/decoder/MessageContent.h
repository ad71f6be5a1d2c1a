// SPDX-License-Identifier: Apache-2.0
// What a corrected data bit stream says beyond its bytes: character-set
// (ECI) segments, FNC1 positions, and a structured-append header.
#pragma once

#include <string>
#include <vector>

#include "core/common/BitCyclicArray.h"

namespace AztecCore {
namespace Barcode {

// Bytes from `start` up to the next segment's start are in the character set
// of ECI `eci`; -1 for the bytes before the first designator (no ECI given).
struct EciSegment {
    int eci = -1;
    size_t start = 0;
};

// Where the first FNC1 stands, as the symbology identifier tells it.
enum class Fnc1Position { None, First, AfterIndicator };

struct StructuredAppendHeader {
    int index = 0;  // 1 .. count; 0 when the message has no header
    int count = 0;
    std::string id;  // empty when the header carries none

    bool present() const { return count > 0; }
};

struct MessageContent {
    // The message proper: no structured-append header, no FNC1 in first or
    // second position, byte 29 for every later FNC1.
    std::vector<unsigned char> bytes;
    // At least one segment; the first starts at 0.
    std::vector<EciSegment> segments;
    Fnc1Position fnc1 = Fnc1Position::None;
    StructuredAppendHeader structuredAppend;
    bool eciPresent = false;
};

// The data bits (borrowed) as the character tables read them, with FLG(n)
// taken as FNC1 (n = 0) or an ECI designator of n digits; a reserved flag or
// an ECI cut off by the end of the stream produces nothing, as in the bytes
// of translateFromBinaryStream.
MessageContent parseMessageContent(const Common::BitCyclicArray& bits);

}  // namespace Barcode
}  // namespace AztecCore
