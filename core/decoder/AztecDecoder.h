// SPDX-License-Identifier: Apache-2.0
// Decoding of a sampled symbol (ISO/IEC 24778): mode message, data layers,
// codeword correction and character translation. All members are static.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FailedDataReads.h"
#include "core/common/BitCyclicArray.h"

namespace AztecCore {
namespace Barcode {

struct DataReadReport;

class AztecDecoder {
public:
    AztecDecoder() = delete;

    // Ring of 40 (compact) or 56 (full-range) bits as sampled, position 0 at
    // the top-left corner module, clockwise. Sets rotation, mirroring, layers
    // and data codewords of the record on success. The ring is borrowed.
    static bool processBullsEyeData(BarCode* record, Common::BitCyclicArray* ring, bool skipOrientation);
    // The 40-bit ring of an 11 x 11 rune: sets rotation and mirroring of the
    // record and gives the rune's value 0 .. 255 and the corrected nibbles.
    static bool processRuneData(BarCode* record, Common::BitCyclicArray* ring, int& value, int& corrected);
    static void correctAztecMode(Common::BitCyclicArray* bits, bool compact);

    // Module grid [x][y] of the whole symbol (borrowed). New message bytes
    // (caller deletes) or nullptr. With `failed` (borrowed), a codeword
    // sequence it holds is not corrected again, and one that fails is added.
    static std::vector<unsigned char>* readModules(BarCode* record,
                                                   std::vector<std::vector<bool>*>* grid,
                                                   FailedDataReads* failed = nullptr);
    // No limit on the corrections beyond what the check codewords allow.
    static constexpr int anyCorrections = INT_MAX;
    // The same read, and `report` receives its correction count, check
    // codeword count and stream shape (default values when nothing decodes).
    // A read that would need more than `maxCorrections` corrections fails,
    // and costs less than the correction of the same codewords would.
    static std::vector<unsigned char>* readModules(BarCode* record, std::vector<std::vector<bool>*>* grid,
                                                   DataReadReport& report, FailedDataReads* failed = nullptr,
                                                   int maxCorrections = anyCorrections);
    // The C_b codeword bits that readModules corrects, read from the grid
    // [x][y] (borrowed); nullptr when the record has no codewords. A grid of
    // another size than the record's raises std::out_of_range.
    static std::unique_ptr<Common::BitCyclicArray> codewordSequence(const BarCode& record,
                                                                    std::vector<std::vector<bool>*>& grid);
    // New data bit sequence (caller deletes) or nullptr; throws
    // ReedSolomonException or IllegalSymbolException.
    static Common::BitCyclicArray* correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                    int& corrected);
    // The same, and `lastCodewordBits` receives how many bits the last data
    // codeword left in the sequence (B, or B - 1 when it was stuffed).
    static Common::BitCyclicArray* correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                    int& corrected, int& lastCodewordBits);
    // The same with at most `maxCorrections` corrections (ReedSolomonException
    // beyond them).
    static Common::BitCyclicArray* correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                    int& corrected, int& lastCodewordBits, int maxCorrections);
    // The same, the Reed-Solomon syndromes taken through `memo` (borrowed;
    // null computes them).
    static Common::BitCyclicArray* correctAztecData(Common::BitCyclicArray* bits, BarCode* record,
                                                    int& corrected, int& lastCodewordBits, int maxCorrections,
                                                    Aztec::ReedSolomon::SyndromeMemo* memo);
    static std::vector<int> bits2Ints(Common::BitCyclicArray* bits, int start, int n, int w);
    static int ints2Bits(std::vector<int>& values, int n, int w, Common::BitCyclicArray*& bits);
    static int extractInt(Common::BitCyclicArray* bits, int& position, int w);
    // New message bytes (caller deletes).
    static std::vector<unsigned char>* translateFromBinaryStream(Common::BitCyclicArray* bits);
    // The same bytes; `wellFormed` tells whether the stream is one an encoder
    // writes: complete codes without an impossible state (a reserved flag, an
    // ECI digit that is no digit), then at most `maxPadding` padding ones.
    static std::vector<unsigned char>* translateFromBinaryStream(Common::BitCyclicArray* bits, int maxPadding,
                                                                 bool& wellFormed);

    static const int tabU[32];
    static const int tabL[32];
    static const int tabM[32];
    static const int tabP[32];
    static const int tabD[16];

    // Codewords corrected by the latest successful data read on this thread.
    static thread_local int bugCounter;
    static std::string bugRate;
};

}  // namespace Barcode
}  // namespace AztecCore
