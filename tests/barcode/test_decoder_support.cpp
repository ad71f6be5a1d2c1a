#include "tests/barcode/test_decoder_support.h"

#include <algorithm>
#include <cstdlib>

#include "core/barcode/AztecDecoder.h"

namespace decoder_test {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Common::BitCyclicArray;

std::unique_ptr<BitCyclicArray> bitsOf(const std::string& text) {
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

namespace {

bool rings(const vorlix_test::ModuleMatrix& m, int last) {
    const int c = m.width / 2;
    for (int y = c - last; y <= c + last; ++y)
        for (int x = c - last; x <= c + last; ++x) {
            const int d = std::max(std::abs(x - c), std::abs(y - c));
            if (m.at(x, y) != (d % 2 == 0)) return false;
        }
    return true;
}

}  // namespace

bool readRing(const vorlix_test::ModuleMatrix& m, BarCode& record,
              std::unique_ptr<BitCyclicArray>& ring) {
    if (m.width != m.height || m.width < 15) return false;
    if (rings(m, 6))
        record.subtype = AztecCore::Barcode::AztecFullrange;
    else if (rings(m, 4))
        record.subtype = AztecCore::Barcode::AztecCompact;
    else
        return false;
    const int h = record.subtype == AztecCore::Barcode::AztecCompact ? 5 : 7;
    const int n = 2 * h;
    const int c = m.width / 2;
    ring = std::make_unique<BitCyclicArray>(4 * n);
    for (int k = 0; k < n; ++k) {
        ring->set(k, m.at(c + k - h, c - h));
        ring->set(n + k, m.at(c + h, c + k - h));
        ring->set(2 * n + k, m.at(c + h - k, c + h));
        ring->set(3 * n + k, m.at(c - h, c + h - k));
    }
    return true;
}

Decoded decodeMatrix(const vorlix_test::ModuleMatrix& m) {
    Decoded d;
    std::unique_ptr<BitCyclicArray> ring;
    if (!readRing(m, d.record, ring)) return d;
    d.modeRead = AztecDecoder::processBullsEyeData(&d.record, ring.get(), false);
    if (!d.modeRead || d.record.SS() != m.width) return d;
    std::vector<std::vector<bool>> columns(static_cast<size_t>(m.width),
                                           std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) columns[x][y] = m.at(x, y);
    std::vector<std::vector<bool>*> grid;
    for (auto& c : columns) grid.push_back(&c);
    AztecDecoder::bugCounter = -1;
    std::unique_ptr<std::vector<unsigned char>> bytes(AztecDecoder::readModules(&d.record, &grid));
    d.corrected = AztecDecoder::bugCounter;
    if (bytes) {
        d.dataRead = true;
        d.bytes = bytesOf(*bytes);
    }
    return d;
}

}  // namespace decoder_test
