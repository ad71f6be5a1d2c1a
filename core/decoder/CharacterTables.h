// SPDX-License-Identifier: Apache-2.0
// The five code tables as the character decoders walk them: which table a
// shift or latch action selects, and how wide its codes are.
#pragma once

#include "core/decoder/AztecDecoder.h"

namespace AztecCore {
namespace Barcode {
namespace CharacterTables {

struct Table {
    const int* codes;
    int width;
};

inline Table tableOf(int action) {
    switch (action) {
        case -'U': case -'u': return {AztecDecoder::tabU, 5};
        case -'L': case -'l': return {AztecDecoder::tabL, 5};
        case -'M': case -'m': return {AztecDecoder::tabM, 5};
        case -'P': case -'p': return {AztecDecoder::tabP, 5};
        case -'D': case -'d': return {AztecDecoder::tabD, 4};
        default: return {nullptr, 0};
    }
}

inline bool isLatch(int v) { return v == -'U' || v == -'L' || v == -'M' || v == -'P' || v == -'D'; }
inline bool isShift(int v) { return v == -'u' || v == -'l' || v == -'m' || v == -'p' || v == -'d'; }

}  // namespace CharacterTables
}  // namespace Barcode
}  // namespace AztecCore
