// SPDX-License-Identifier: Apache-2.0
// Character decoding: data bit stream to message bytes with the five code
// tables, shifts, latches, binary shift and FLG(n) of ISO/IEC 24778, 7.3.
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/CharacterTables.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr int kGroupSeparator = 29;  // FNC1 inside GS1 data

using CharacterTables::Table;
using CharacterTables::isLatch;
using CharacterTables::isShift;
using CharacterTables::tableOf;

}  // namespace

std::vector<unsigned char>* AztecDecoder::translateFromBinaryStream(Common::BitCyclicArray* bits) {
    bool wellFormed = false;
    return translateFromBinaryStream(bits, 0, wellFormed);
}

std::vector<unsigned char>* AztecDecoder::translateFromBinaryStream(Common::BitCyclicArray* bits, int maxPadding,
                                                                    bool& wellFormed) {
    wellFormed = false;
    auto out = std::make_unique<std::vector<unsigned char>>();
    if (!bits) return out.release();
    const int n = bits->length();
    // An impossible state anywhere before the padding spoils the stream.
    bool possible = true;
    // After a complete code the rest may be the padding: only ones, fewer
    // than the last codeword holds. The padding itself decodes to nothing
    // (at most 11 ones never complete a byte), so the bytes stay the same.
    auto atCodeBoundary = [&](int p) {
        if (wellFormed || !possible || n - p > maxPadding) return;
        for (int i = p; i < n; ++i)
            if (!bits->get(i)) return;
        wellFormed = true;
    };
    Table current{tabU, 5};
    Table saved = current;
    int p = 0;
    while (p <= n - current.width) {
        const int v = current.codes[extractInt(bits, p, current.width)];
        current = saved;  // ends a shift; no-op after a latch
        if (v >= 0) {
            out->push_back(static_cast<unsigned char>(v));
        } else if (isShift(v)) {
            current = tableOf(v);
        } else if (isLatch(v)) {
            current = saved = tableOf(v);
        } else if (v == -'b') {
            int length = extractInt(bits, p, 5);
            if (length == 0) length = extractInt(bits, p, 11) + 31;
            int i = 0;
            for (; i < length && p <= n - 8; ++i) out->push_back(static_cast<unsigned char>(extractInt(bits, p, 8)));
            // bytes cut off by the end: the message itself was cut off
            // (padding ones after the message may do this harmlessly)
            possible = possible && i == length;
        } else if (v == -'1') {
            out->insert(out->end(), {13, 10});
        } else if (v == -'2') {
            out->insert(out->end(), {'.', ' '});
        } else if (v == -'3') {
            out->insert(out->end(), {',', ' '});
        } else if (v == -'4') {
            out->insert(out->end(), {':', ' '});
        } else if (v == -'F') {
            // FLG(n): n = 0 is FNC1, 1..6 announce an ECI of n digits (passed
            // over: bytes are not converted), 7 is reserved. A flag cut off by
            // the end of the stream ends the message.
            if (p > n - 3) break;
            const int flag = extractInt(bits, p, 3);
            if (flag == 0) {
                if (!out->empty()) out->push_back(kGroupSeparator);
            } else if (flag <= 6) {
                if (p > n - 4 * flag) break;
                for (int d = 0; d < flag; ++d) {
                    const int digit = tabD[extractInt(bits, p, 4)];
                    possible = possible && digit >= '0' && digit <= '9';
                }
            } else {
                possible = false;
            }
        }
        atCodeBoundary(p);
    }
    return out.release();
}

}  // namespace Barcode
}  // namespace AztecCore
