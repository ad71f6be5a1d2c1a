// SPDX-License-Identifier: Apache-2.0
// Helpers of the decoder tests: bit strings, and the decoding of a libzint
// module matrix the way the data stage sees it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/decoder/VerificationMargin.h"
#include "core/common/BitCyclicArray.h"
#include "tests/support/ZintSymbol.h"

namespace decoder_test {

// "00010 00011" -> 10 bits; spaces separate codes for readability.
std::unique_ptr<AztecCore::Common::BitCyclicArray> bitsOf(const std::string& text);
std::string bitString(const AztecCore::Common::BitCyclicArray& bits);
std::string bytesOf(const std::vector<unsigned char>& v);

// The mode-message ring (40 or 56 bits, top-left corner module first,
// clockwise) of a matrix holding one symbol; subtype is set from the bullseye.
// False when the centre holds no bullseye.
bool readRing(const vorlix_test::ModuleMatrix& m, AztecCore::Barcode::BarCode& record,
              std::unique_ptr<AztecCore::Common::BitCyclicArray>& ring);

struct Decoded {
    bool modeRead = false;
    bool dataRead = false;
    std::string bytes;
    int corrected = -1;  // corrected codewords of a data read
    AztecCore::Barcode::BarCode record;  // as the mode message left it
    AztecCore::Barcode::ModuleDecoding decoding;
    AztecCore::Barcode::DataReadReport report;  // of AztecDecoder::readModules on the matrix
};

// The ring and mode message for the record, then decodeModules on the matrix.
Decoded decodeMatrix(const vorlix_test::ModuleMatrix& m);

}  // namespace decoder_test
