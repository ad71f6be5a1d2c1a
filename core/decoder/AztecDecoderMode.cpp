// SPDX-License-Identifier: Apache-2.0
// Mode message: orientation from the corner marks, message bits in message
// order, Reed-Solomon correction over GF(16) (ISO/IEC 24778, 7.2).
#include <exception>
#include <memory>

#include "core/decoder/AztecDecoder.h"
#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace AztecCore {
namespace Barcode {
namespace {

struct Orientation {
    int dark[4];  // dark modules in the corner groups 0..3 of the ring
    int rotation;
    bool mirrored;
};

// Corner groups as seen clockwise from the image's top-left corner. The
// three-mark corner is the symbol's top-left one; mirrored, the counts run
// the other way round.
constexpr Orientation kOrientations[8] = {
    {{3, 2, 1, 0}, 0, false}, {{0, 3, 2, 1}, 1, false}, {{1, 0, 3, 2}, 2, false},
    {{2, 1, 0, 3}, 3, false}, {{2, 3, 0, 1}, 0, true},  {{3, 0, 1, 2}, 1, true},
    {{0, 1, 2, 3}, 2, true},  {{1, 2, 3, 0}, 3, true},
};

// Ring position of the first message bit, by rotation.
constexpr int kFirstBitCompact[2][4] = {{2, 12, 22, 32}, {2, 32, 22, 12}};
constexpr int kFirstBitFull[2][4] = {{2, 16, 30, 44}, {2, 44, 30, 16}};

int darkAround(Common::BitCyclicArray* ring, int p) {
    return (ring->get(p - 1) ? 1 : 0) + (ring->get(p) ? 1 : 0) + (ring->get(p + 1) ? 1 : 0);
}

// Compact side: 7 message bits after two marks. Full-range side: two runs of
// 5 around the module of the central reference line.
void collectCompact(Common::BitCyclicArray* ring, int o, bool mirrored, Common::BitCyclicArray& m) {
    for (int i = 0; i < 4; ++i, o += 10)
        for (int j = 0; j < 7; ++j) {
            if (mirrored)
                m.set(j - 7 * i, ring->get(o + 6 - j));
            else
                m.set(7 * i + j, ring->get(o + j));
        }
}

void collectFull(Common::BitCyclicArray* ring, int o, bool mirrored, Common::BitCyclicArray& m) {
    for (int i = 0; i < 4; ++i, o += 14)
        for (int j = 0; j < 5; ++j) {
            if (mirrored) {
                m.set(j - 10 * i, ring->get(o + 10 - j));
                m.set(5 + j - 10 * i, ring->get(o + 4 - j));
            } else {
                m.set(10 * i + j, ring->get(o + j));
                m.set(10 * i + 5 + j, ring->get(o + 6 + j));
            }
        }
}

int readField(Common::BitCyclicArray& m, int start, int width) {
    int position = start;
    return AztecDecoder::extractInt(&m, position, width);
}

bool readOrientation(BarCode* record, Common::BitCyclicArray* ring) {
    const int q = ring->length() / 4;
    for (const Orientation& o : kOrientations) {
        bool match = true;
        for (int c = 0; c < 4 && match; ++c) match = darkAround(ring, c * q) == o.dark[c];
        if (match) {
            record->rotation = static_cast<Rotation>(o.rotation);
            record->mirrored = o.mirrored;
            return true;
        }
    }
    return false;
}

}  // namespace

bool AztecDecoder::processBullsEyeData(BarCode* record, Common::BitCyclicArray* ring,
                                       bool skipOrientation) {
    if (!record || !ring || ring->length() < 4) return false;

    if (skipOrientation) {
        record->rotation = Rotation0;
        record->mirrored = false;
    } else if (!readOrientation(record, ring)) {
        return false;
    }

    const bool compact = record->subtype == AztecCompact;
    if (!compact && record->subtype != AztecFullrange) return false;
    // The message positions below are those of a 40- or 56-module ring.
    if (ring->length() != (compact ? 40 : 56)) return false;

    const int mirror = record->mirrored ? 1 : 0;
    const int rotation = static_cast<int>(record->rotation) & 3;
    Common::BitCyclicArray message(compact ? 28 : 40);
    if (compact)
        collectCompact(ring, kFirstBitCompact[mirror][rotation], record->mirrored, message);
    else
        collectFull(ring, kFirstBitFull[mirror][rotation], record->mirrored, message);

    try {
        correctAztecMode(&message, compact);
    } catch (const std::exception&) {
        return false;
    }

    const int layerBits = compact ? 2 : 5;
    const int layers = readField(message, 0, layerBits) + 1;
    const int dataCodewords = readField(message, layerBits, compact ? 6 : 11) + 1;
    record->setL(layers);
    record->dataCodewords = dataCodewords;
    record->readerInit = false;
    return true;
}

bool AztecDecoder::processRuneData(BarCode* record, Common::BitCyclicArray* ring, int& value, int& corrected) {
    if (!record || !ring || ring->length() != 40 || !readOrientation(record, ring)) return false;
    const int mirror = record->mirrored ? 1 : 0;
    const int rotation = static_cast<int>(record->rotation) & 3;
    Common::BitCyclicArray message(28);
    collectCompact(ring, kFirstBitCompact[mirror][rotation], record->mirrored, message);
    // a rune's message has every other bit inverted, first bit included, so
    // that no rune reads as a compact symbol's mode message
    for (int k = 0; k < 28; k += 2) message.set(k, !message.get(k));
    std::vector<int> words = bits2Ints(&message, 0, 7, 4);
    try {
        Aztec::ReedSolomon::ReedSolomonDecoder decoder(&Aztec::ReedSolomon::GenericGF::AztecParam);
        corrected = decoder.decode(words, 5);
    } catch (const std::exception&) {
        return false;
    }
    value = words[0] << 4 | words[1];
    return true;
}

void AztecDecoder::correctAztecMode(Common::BitCyclicArray* bits, bool compact) {
    if (!bits || bits->length() <= 0) return;
    const int n = compact ? 7 : 10;
    const int d = compact ? 2 : 4;
    std::vector<int> words = bits2Ints(bits, 0, n, 4);
    Aztec::ReedSolomon::ReedSolomonDecoder decoder(&Aztec::ReedSolomon::GenericGF::AztecParam);
    try {
        decoder.decode(words, n - d);
    } catch (const Aztec::ReedSolomon::ReedSolomonException&) {
        throw;
    } catch (const std::exception&) {
        throw std::exception();
    }
    ints2Bits(words, n, 4, bits);
}

}  // namespace Barcode
}  // namespace AztecCore
