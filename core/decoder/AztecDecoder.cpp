// SPDX-License-Identifier: Apache-2.0
// Character tables, the error counters and the bit helpers that the mode
// message, the codeword correction and the character decoding share.
#include "core/decoder/AztecDecoder.h"

#include <stdexcept>

namespace AztecCore {
namespace Barcode {

// Action codes are the negated ASCII code of a letter naming the action:
// upper-case initial = latch, lower-case initial = shift (ISO/IEC 24778, 7.3).
namespace {
// Maps character codes to bytes or actions and packs bit runs into integers and back. A table
// entry of zero or more is a message byte; a negative one is an action that
// translateFromBinaryStream carries out, so the two cannot collide. The bit helpers put the most
// significant bit first, and bits2Ints reads each field through extractInt.
constexpr int PS = -'p';
constexpr int US = -'u';
constexpr int UL = -'U';
constexpr int LL = -'L';
constexpr int ML = -'M';
constexpr int PL = -'P';
constexpr int DL = -'D';
constexpr int BS = -'b';
constexpr int CRLF = -'1';
constexpr int DOT_SP = -'2';
constexpr int COMMA_SP = -'3';
constexpr int COLON_SP = -'4';
constexpr int FLG = -'F';
}  // namespace

const int AztecDecoder::tabU[32] = {PS,  ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
                                    'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
                                    'U', 'V', 'W', 'X', 'Y', 'Z', LL,  ML,  DL,  BS};
const int AztecDecoder::tabL[32] = {PS,  ' ', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i',
                                    'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't',
                                    'u', 'v', 'w', 'x', 'y', 'z', US,  ML,  DL,  BS};
const int AztecDecoder::tabM[32] = {PS, ' ', 1,  2,  3,  4,   5,  6,   7,   8,  9,
                                    10, 11,  12, 13, 27, 28,  29, 30,  31,  64, 92,
                                    94, 95,  96, 124, 126, 127, LL, UL, PL, BS};
const int AztecDecoder::tabP[32] = {FLG, 13,  CRLF, DOT_SP, COMMA_SP, COLON_SP, '!', '"',
                                    '#', '$', '%',  '&',    '\'',     '(',      ')', '*',
                                    '+', ',', '-',  '.',    '/',      ':',      ';', '<',
                                    '=', '>', '?',  '[',    ']',      '{',      '}', UL};
// Digit codes have 4 bits, hence 16 entries. FLG(n) looks its ECI digits up here too, at codes 2
// to 11.
const int AztecDecoder::tabD[16] = {PS,  ' ', '0', '1', '2', '3', '4', '5',
                                    '6', '7', '8', '9', ',', '.', UL,  US};

// One counter per thread, so parallel reads do not overwrite each other's count.
thread_local int AztecDecoder::bugCounter = 0;
std::string AztecDecoder::bugRate;

std::vector<int> AztecDecoder::bits2Ints(Common::BitCyclicArray* bits, int start, int n, int w) {
    std::vector<int> values;
    if (!bits || n <= 0) return values;
    values.reserve(static_cast<size_t>(n));
    int position = start;
    // extractInt advances position, so fields follow without gaps: start 2 and w 6 read from 2, 8
    // and 14.
    for (int i = 0; i < n; ++i) values.push_back(extractInt(bits, position, w));
    return values;
}

int AztecDecoder::ints2Bits(std::vector<int>& values, int n, int w, Common::BitCyclicArray*& bits) {
    if (!bits) return 0;
    if (w < 0 || w > 31) throw std::invalid_argument("ints2Bits: width out of range");
    // Stops at the end of the vector when n is larger.
    const int count = n < static_cast<int>(values.size()) ? n : static_cast<int>(values.size());
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < w; ++b)
            bits->set(w * i + b, ((values[static_cast<size_t>(i)] >> (w - 1 - b)) & 1) != 0);
    return n;
}

int AztecDecoder::extractInt(Common::BitCyclicArray* bits, int& position, int w) {
    if (!bits) throw std::invalid_argument("extractInt: no bit sequence");
    // 31 bits are the most a non-negative int holds.
    if (w < 0 || w > 31) throw std::invalid_argument("extractInt: width out of range");
    int value = 0;
    for (int b = 0; b < w; ++b) value = (value << 1) | (bits->get(position + b) ? 1 : 0);
    position += w;
    return value;
}

}  // namespace Barcode
}  // namespace AztecCore
