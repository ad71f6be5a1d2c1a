// SPDX-License-Identifier: Apache-2.0
// Data layers: module grid to codeword bits, read outside in, two modules
// per domino (ISO/IEC 24778, 7.3.1.1), then correction and translation.
#include <memory>
#include <stdexcept>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/VerificationMargin.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace AztecCore {
namespace Barcode {
namespace {

// Working copy of the grid as [x][y]: unmirrored, reference lines removed.
using Grid = std::vector<std::vector<bool>>;

// A grid of another size than the mode message announces cannot hold the
// layers where they are looked for.
Grid workingGrid(const BarCode& record, std::vector<std::vector<bool>*>& input) {
    const int n = static_cast<int>(input.size());
    if (n != record.SS()) throw std::out_of_range("readModules: grid does not match the symbol size");
    Grid grid;
    grid.reserve(input.size());
    for (int k = 0; k < n; ++k) {
        const std::vector<bool>* column = input[static_cast<size_t>(record.mirrored ? n - 1 - k : k)];
        if (!column || static_cast<int>(column->size()) != n)
            throw std::out_of_range("readModules: grid does not match the symbol size");
        grid.push_back(*column);
    }
    if (record.subtype != AztecFullrange) return grid;

    // Reference lines lie on the centre line and every 16 modules from it.
    const int half = record.SS() / 2;
    auto onLine = [half](int index) { return (half - index) % 16 == 0; };
    Grid reduced;
    for (int x = 0; x < n; ++x) {
        if (onLine(x)) continue;
        std::vector<bool> column;
        const std::vector<bool>& source = grid[static_cast<size_t>(x)];
        for (int y = 0; y < static_cast<int>(source.size()); ++y)
            if (!onLine(y)) column.push_back(source[static_cast<size_t>(y)]);
        reduced.push_back(std::move(column));
    }
    return reduced;
}

bool at(const Grid& g, int x, int y) {
    return g.at(static_cast<size_t>(x)).at(static_cast<size_t>(y));
}

// The layer stream, outermost layer first. Each layer is four sides of h
// dominoes; the symbol's rotation decides which side the layer starts with:
//
//      D <- <- <-
//      A        ^
//      |        C
//      v -> -> B
//
std::vector<bool> layerStream(const BarCode& record, const Grid& g) {
    const int S = static_cast<int>(g.size());
    const int m = S - 1;
    const int rotation = static_cast<int>(record.rotation) & 3;
    std::vector<bool> stream;
    int s = S;
    int o = 0;
    int base = 0;
    for (int L = record.getL(); L > 0; --L, s -= 4, o += 2) {
        const int h = s - 2;
        if (h <= 0) throw std::out_of_range("readModules: grid too small for its layers");
        const int w = 2 * h;
        stream.resize(static_cast<size_t>(base + 4 * w));
        for (int side = 0; side < 4; ++side) {
            const int start = base + ((side + rotation) % 4) * w;
            for (int j = 0; j < h; ++j) {
                bool outer = false, inner = false;
                switch (side) {
                    case 0: outer = at(g, o, o + j); inner = at(g, o + 1, o + j); break;
                    case 1: outer = at(g, o + j, m - o); inner = at(g, o + j, m - o - 1); break;
                    case 2: outer = at(g, m - o, m - o - j); inner = at(g, m - o - 1, m - o - j); break;
                    default: outer = at(g, m - o - j, o); inner = at(g, m - o - j, o + 1); break;
                }
                stream[static_cast<size_t>(start + 2 * j)] = outer;
                stream[static_cast<size_t>(start + 2 * j + 1)] = inner;
            }
        }
        base += 4 * w;
    }
    return stream;
}

}  // namespace

std::unique_ptr<Common::BitCyclicArray> AztecDecoder::codewordSequence(
    const BarCode& record, std::vector<std::vector<bool>*>& grid) {
    const int C_b = record.C_b();
    if (C_b <= 0) return nullptr;

    const std::vector<bool> stream = layerStream(record, workingGrid(record, grid));

    // Stream bit t lands on t mod C_b: the leading skip bits share their
    // positions with the last bits, and the later bit in stream order wins.
    auto sequence = std::make_unique<Common::BitCyclicArray>(C_b);
    for (size_t t = 0; t < stream.size(); ++t) sequence->set(static_cast<int>(t % C_b), stream[t]);
    return sequence;
}

std::vector<unsigned char>* AztecDecoder::readModules(BarCode* record,
                                                      std::vector<std::vector<bool>*>* grid,
                                                      FailedDataReads* failed) {
    DataReadReport report;
    return readModules(record, grid, report, failed);
}

std::vector<unsigned char>* AztecDecoder::readModules(BarCode* record, std::vector<std::vector<bool>*>* grid,
                                                      DataReadReport& report, FailedDataReads* failed,
                                                      int maxCorrections) {
    report = DataReadReport();
    if (!record || !grid) return nullptr;
    record->clearRead();
    const std::unique_ptr<Common::BitCyclicArray> sequence = codewordSequence(*record, *grid);
    if (!sequence) return nullptr;
    std::unique_ptr<FailedDataReads::Key> key;
    if (failed) {
        key = std::make_unique<FailedDataReads::Key>(FailedDataReads::keyOf(*record, *sequence, maxCorrections));
        if (failed->contains(*key)) return nullptr;
    }
    std::unique_ptr<std::vector<unsigned char>> bytes;
    bool wellFormed = false;
    report.correctionRan = true;
    try {
        int lastCodewordBits = 0;
        std::unique_ptr<Common::BitCyclicArray> data(
            correctAztecData(sequence.get(), record, bugCounter, lastCodewordBits, maxCorrections,
                             failed ? &failed->syndromes() : nullptr));
        // the padding lies within the last codeword and never fills it
        if (data && data->length() >= 1) {
            bytes.reset(translateFromBinaryStream(data.get(), lastCodewordBits - 1, wellFormed));
            record->readBits.resize(static_cast<size_t>(data->length()));
            for (int k = 0; k < data->length(); ++k) record->readBits[static_cast<size_t>(k)] = data->get(k);
        }
    } catch (const Aztec::ReedSolomon::ReedSolomonException&) {
    } catch (const Aztec::ReedSolomon::IllegalSymbolException&) {
    }
    if (!bytes) record->readBits.clear();
    if (!bytes && failed) failed->add(std::move(*key));
    if (bytes) {
        for (const std::vector<bool>* column : *grid) record->readGrid.push_back(column ? *column : std::vector<bool>());
        record->readCorrections = record->K() > 0 ? bugCounter : 0;
        report.correctedCodewords = bugCounter;
        report.checkCodewords = record->K();
        report.totalCodewords = record->C_w();
        report.codewordBits = record->B();
        report.wellFormed = wellFormed;
    }
    return bytes.release();
}

}  // namespace Barcode
}  // namespace AztecCore
