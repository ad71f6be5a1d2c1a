// SPDX-License-Identifier: Apache-2.0
// Codeword correction: Reed-Solomon over the field of the codeword width,
// then the removal of stuffed bits (ISO/IEC 24778, 7.3.1.2).
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace AztecCore {
namespace Barcode {
namespace {

Aztec::ReedSolomon::GenericGF* fieldFor(int codewordBits) {
    using Aztec::ReedSolomon::GenericGF;
    switch (codewordBits) {
        case 6: return &GenericGF::AztecData6;
        case 8: return &GenericGF::AztecData8;
        case 10: return &GenericGF::AztecData10;
        default: return &GenericGF::AztecData12;
    }
}

}  // namespace

Common::BitCyclicArray* AztecDecoder::correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                       int& corrected) {
    int lastCodewordBits = 0;
    return correctAztecData(bits, record, corrected, lastCodewordBits);
}

Common::BitCyclicArray* AztecDecoder::correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                       int& corrected, int& lastCodewordBits) {
    return correctAztecData(bits, record, corrected, lastCodewordBits, anyCorrections);
}

Common::BitCyclicArray* AztecDecoder::correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                       int& corrected, int& lastCodewordBits, int maxCorrections) {
    return correctAztecData(bits, record, corrected, lastCodewordBits, maxCorrections, nullptr);
}

Common::BitCyclicArray* AztecDecoder::correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                       int& corrected, int& lastCodewordBits, int maxCorrections,
                                                       Aztec::ReedSolomon::SyndromeMemo* memo) {
    if (!bits || !record || bits->length() <= 0) return nullptr;
    const int C_w = record->C_w();
    const int D = record->dataCodewords;
    const int B = record->B();
    // 12 bits is the widest codeword of the standard; wider ones would not
    // fit the field either
    if (D <= 0 || B <= 0 || B > 12) return nullptr;

    std::vector<int> words = bits2Ints(bits, record->S_b(), C_w, B);
    if (static_cast<int>(words.size()) < D) return nullptr;

    Aztec::ReedSolomon::ReedSolomonDecoder decoder(fieldFor(B));
    const int count = decoder.decode(words, C_w - D, maxCorrections, memo);

    // A codeword whose first B - 1 bits are equal carries a stuffed
    // complement as its last bit; all zeros or all ones is no codeword.
    std::vector<bool> data;
    data.reserve(static_cast<size_t>(D) * static_cast<size_t>(B));
    int kept = 0;
    for (int c = 0; c < D; ++c) {
        const int word = words[static_cast<size_t>(c)];
        const int rest = word >> 1;
        const int allOnes = (1 << (B - 1)) - 1;
        const bool stuffed = rest == 0 || rest == allOnes;
        if (stuffed && (word & 1) == (rest & 1))
            throw Aztec::ReedSolomon::IllegalSymbolException("Illegal series of bits");
        kept = stuffed ? B - 1 : B;
        for (int j = 0; j < kept; ++j) data.push_back(((word >> (B - 1 - j)) & 1) != 0);
    }

    auto out = std::make_unique<Common::BitCyclicArray>(static_cast<int>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) out->set(static_cast<int>(i), data[i]);
    corrected = count;
    lastCodewordBits = kept;
    return out.release();
}

}  // namespace Barcode
}  // namespace AztecCore
