// SPDX-License-Identifier: Apache-2.0
#include "tests/barcode/test_decoder_support.h"


#include "core/decoder/AztecDecoder.h"
#include "core/decoder/MatrixBullseye.h"

namespace decoder_test {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Common::BitCyclicArray;

std::unique_ptr<BitCyclicArray> bitsOf(const std::string& text) {
    // The digits are filtered out first because the array needs its length when it is built. Any
    // other character is dropped without an error, so a mistyped digit shortens the result instead
    // of failing.
    std::string digits;
    for (char c : text)
        if (c == '0' || c == '1') digits += c;
    auto bits = std::make_unique<BitCyclicArray>(static_cast<int>(digits.size()));
    for (size_t i = 0; i < digits.size(); ++i) bits->set(static_cast<int>(i), digits[i] == '1');
    return bits;
}

std::string bitString(const BitCyclicArray& bits) {
    std::string s;
    for (int i = 0; i < bits.length(); ++i) s += bits.get(i) ? '1' : '0';
    return s;
}

std::string bytesOf(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

bool readRing(const vorlix_test::ModuleMatrix& m, BarCode& record,
              std::unique_ptr<BitCyclicArray>& ring) {
    if (m.width != m.height) return false;
    const auto dark = [&m](int x, int y) { return m.at(x, y); };
    // The subtype is written even when the function then returns false; ring is assigned only on
    // the way to true.
    record.subtype = AztecCore::Barcode::MatrixBullseye::kind(m.width, dark);
    if (record.subtype == AztecCore::Barcode::AztecNone) return false;
    ring = AztecCore::Barcode::MatrixBullseye::modeRing(m.width, record.subtype, dark);
    return true;
}

Decoded decodeMatrix(const vorlix_test::ModuleMatrix& m) {
    Decoded d;
    std::unique_ptr<BitCyclicArray> ring;
    if (!readRing(m, d.record, ring)) return d;
    d.modeRead = AztecDecoder::processBullsEyeData(&d.record, ring.get(), false);
    if (!d.modeRead) return d;
    std::vector<std::vector<bool>> columns(static_cast<size_t>(m.width),
                                           std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) columns[x][y] = m.at(x, y);
    // The matrix goes to readModules only if the size that follows from the mode message equals
    // the real width.
    if (d.record.SS() == m.width) {
        // what the extra search passes see of the same read
        std::vector<std::vector<bool>> copy(columns);
        // The grid holds pointers into copy, so copy must outlive the call and must not be
        // resized. Working on copies keeps columns intact for decodeModules, and d.record as the
        // mode message left it.
        std::vector<std::vector<bool>*> grid;
        for (auto& c : copy) grid.push_back(&c);
        BarCode record = d.record;
        // The temporary unique_ptr frees the returned bytes at the end of the statement; d.report
        // is what remains of this read.
        std::unique_ptr<std::vector<unsigned char>>(AztecDecoder::readModules(&record, &grid, d.report));
    }
    d.decoding = AztecCore::Barcode::decodeModules(columns);
    // On failure bytes stays empty and corrected stays -1, which tells a failed read from one with
    // 0 corrections.
    if (d.decoding.ok()) {
        d.dataRead = true;
        d.bytes = bytesOf(d.decoding.bytes);
        d.corrected = d.decoding.correctedCodewords;
    }
    return d;
}

}  // namespace decoder_test
