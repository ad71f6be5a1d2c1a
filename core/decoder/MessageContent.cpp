// SPDX-License-Identifier: Apache-2.0
#include "core/decoder/MessageContent.h"

#include <cctype>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/CharacterTables.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int kGroupSeparator = 29;

// One thing the character tables produce: a byte, an FNC1 or an ECI.
struct Event {
    enum Kind { Byte, Fnc1, Eci } kind;
    // The byte for Byte, the designator's number for Eci, and an unused 0 for Fnc1.
    int value;
};

using CharacterTables::Table;
using CharacterTables::isLatch;
using CharacterTables::isShift;
using CharacterTables::tableOf;

// The stream as events; `headerLatches` tells whether it opens with M/L U/L,
// the two latches that announce a structured-append header.
std::vector<Event> events(const Common::BitCyclicArray& stream, bool& headerLatches) {
    auto* bits = const_cast<Common::BitCyclicArray*>(&stream);  // extractInt only reads
    std::vector<Event> out;
    const int n = bits->length();
    Table current{AztecDecoder::tabU, 5};
    // `saved` is the latched table and `current` the one for the next code; they differ only for
    // the one code after a shift.
    Table saved = current;
    int p = 0;
    int codes = 0;
    headerLatches = false;
    bool opening = true;
    const auto push = [&out](Event::Kind k, int v) { out.push_back({k, v}); };
    // Each extractInt call moves p past the bits it took; a tail shorter than one code of the
    // current table ends the loop.
    while (p <= n - current.width) {
        const int v = current.codes[AztecDecoder::extractInt(bits, p, current.width)];
        ++codes;
        if (codes == 1 && v != -'M') opening = false;
        if (codes == 2 && opening) headerLatches = v == -'U';
        // This ends a shift after one code. It has to come before the branches, or it would undo
        // the shift or latch that this very code selects.
        current = saved;
        if (v >= 0) {
            push(Event::Byte, v);
        } else if (isShift(v)) {
            current = tableOf(v);
        } else if (isLatch(v)) {
            current = saved = tableOf(v);
        } else if (v == -'b') {
            int length = AztecDecoder::extractInt(bits, p, 5);
            // A zero length means a long run, with 11 more bits counting from 31: a field of 5
            // gives 36 bytes. A run cut off by the end of the stream yields its whole bytes only.
            if (length == 0) length = AztecDecoder::extractInt(bits, p, 11) + 31;
            for (int i = 0; i < length && p <= n - 8; ++i) push(Event::Byte, AztecDecoder::extractInt(bits, p, 8));
        } else if (v == -'1' || v == -'2' || v == -'3' || v == -'4') {
            static const char pairs[4][2] = {{13, 10}, {'.', ' '}, {',', ' '}, {':', ' '}};
            // The negated code is a digit character, so -'3' gives index 2, the comma and space.
            const char* pair = pairs[-v - '1'];
            push(Event::Byte, pair[0]);
            push(Event::Byte, pair[1]);
        } else if (v == -'F') {
            if (p > n - 3) break;
            const int flag = AztecDecoder::extractInt(bits, p, 3);
            if (flag == 0) {
                push(Event::Fnc1, 0);
            } else if (flag <= 6) {
                // Each digit takes 4 bits, so a designator that does not fit whole ends the
                // reading without an event.
                if (p > n - 4 * flag) break;
                int eci = 0;
                bool digits = true;
                for (int i = 0; i < flag; ++i) {
                    const int code = AztecDecoder::extractInt(bits, p, 4);
                    // Codes 2 to 11 stand for 0 to 9: with flag 2, codes 4 and 8 give ECI 26.
                    // After a bad code the loop still reads on, so that p ends up behind the whole
                    // designator.
                    digits = digits && code >= 2 && code <= 11;
                    eci = eci * 10 + (code - 2);
                }
                // a designator with other codes than digits names no character set
                if (digits) push(Event::Eci, eci);
            }
        }
    }
    return out;
}

// Header bytes: [space ID space] index letter, count letter (A = 1). Returns
// the number of leading byte events it takes, 0 when they form no header.
size_t readHeader(const std::vector<Event>& ev, StructuredAppendHeader& header) {
    size_t k = 0;
    // Gives -1 past the end and for FNC1 or ECI events, a value no byte has, so each test below
    // fails there without a bounds check of its own.
    const auto byteAt = [&ev](size_t i) { return i < ev.size() && ev[i].kind == Event::Byte ? ev[i].value : -1; };
    std::string id;
    if (byteAt(0) == ' ') {
        k = 1;
        while (byteAt(k) != -1 && byteAt(k) != ' ') id.push_back(static_cast<char>(byteAt(k++)));
        if (byteAt(k) != ' ') return 0;
        ++k;
    }
    const int index = byteAt(k), count = byteAt(k + 1);
    // The header is written only after this last test, so a refused one leaves its count at 0 and
    // present() false. The bytes " ID7 BD" give ID "ID7", index 2, count 4 and a return value of
    // 7.
    if (index < 'A' || index > 'Z' || count < 'A' || count > 'Z' || index > count) return 0;
    header.index = index - 'A' + 1;
    header.count = count - 'A' + 1;
    header.id = id;
    return k + 2;
}

bool isLetter(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isDigit(int b) { return b >= '0' && b <= '9'; }

}  // namespace

MessageContent parseMessageContent(const Common::BitCyclicArray& bits) {
    MessageContent c;
    c.segments.push_back({-1, 0});
    bool headerLatches = false;
    const std::vector<Event> ev = events(bits, headerLatches);
    // Where the latches are there but no header follows, k stays 0 and those bytes count as
    // message.
    size_t k = headerLatches ? readHeader(ev, c.structuredAppend) : 0;
    for (; k < ev.size(); ++k) {
        const Event& e = ev[k];
        if (e.kind == Event::Byte) {
            c.bytes.push_back(static_cast<unsigned char>(e.value));
        } else if (e.kind == Event::Eci) {
            c.eciPresent = true;
            // A designator at the same byte position as the last segment replaces it, so no empty
            // segment stays in front of another. One before any byte replaces the initial -1
            // segment, and the first start remains 0.
            if (c.segments.back().start == c.bytes.size()) c.segments.pop_back();
            c.segments.push_back({e.value, c.bytes.size()});
        } else if (c.fnc1 == Fnc1Position::None && c.bytes.empty()) {
            // Header bytes never enter c.bytes, so an FNC1 directly behind a structured-append
            // header still counts as first.
            c.fnc1 = Fnc1Position::First;
        } else if (c.fnc1 == Fnc1Position::None &&
                   ((c.bytes.size() == 1 && isLetter(c.bytes[0])) ||
                    (c.bytes.size() == 2 && isDigit(c.bytes[0]) && isDigit(c.bytes[1])))) {
            // "A" or "12" before the FNC1 leads here, while a single digit does not. The indicator
            // itself stays in the bytes.
            c.fnc1 = Fnc1Position::AfterIndicator;
        } else {
            c.bytes.push_back(kGroupSeparator);
        }
    }
    return c;
}

}  // namespace Barcode
}  // namespace AztecCore
