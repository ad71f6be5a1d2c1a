// SPDX-License-Identifier: Apache-2.0
#include "tools/margin/MarginSymbols.h"

#include <memory>
#include <random>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/MatrixBullseye.h"
#include "tests/support/ZintSymbol.h"

namespace vorlix_margin {
namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::MatrixBullseye;

// Makes zint symbols with an exact number of check codewords and keeps only those the decoder
// reads back correctly. makeSymbol turns the wanted check count into a data count and searches for
// a payload length that reaches it. For each length tried, payloadOf builds the text and encode
// renders it, fills the record from the bullseye and mode ring, and tests it with readsBack. The
// generator is seeded afresh per payload, so a given length yields the same text each time and a
// longer random text extends a shorter one.
std::string payloadOf(Family f, size_t n, uint64_t seed) {
    std::string s;
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> letter(0, 25);
    for (size_t i = 0; i < n; ++i) {
        switch (f) {
            case Family::PeriodicText: s += i % 2 ? 'B' : 'A'; break;
            case Family::PeriodicDigits: s += '1'; break;
            case Family::PeriodicBytes: s += static_cast<char>(i % 2 ? 0xAA : 0x55); break;
            case Family::RandomText: s += static_cast<char>((i % 7 == 6 ? 'a' : 'A') + letter(rng)); break;
        }
    }
    return s;
}

bool readsBack(const TrueSymbol& s, BarCode record) {
    // The grid is copied and the record taken by value because readModules gets non-const pointers
    // to both. A null result counts as not reading back.
    Columns grid = s.grid;
    std::vector<std::vector<bool>*> pointers;
    for (auto& c : grid) pointers.push_back(&c);
    std::unique_ptr<std::vector<unsigned char>> bytes(AztecDecoder::readModules(&record, &pointers));
    return bytes && std::string(bytes->begin(), bytes->end()) == s.payload;
}

// The symbol zint makes of `payload` at this size, its data codeword count
// in `dataCodewords` (0 when zint refuses or the symbol does not read back).
bool encode(bool compact, int layers, const std::string& payload, TrueSymbol& out) {
    // zint numbers compact sizes 1 to 4 and full-range sizes from 5, so full-range layer 1 is
    // passed as 5 and layer 32 as 36.
    const auto m = vorlix_test::encodeAztec(payload, compact ? layers : layers + 4);
    if (m.empty() || m.width != m.height) return false;
    out.payload = payload;
    out.grid.assign(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) out.grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = m.at(x, y);
    const auto dark = [&m](int x, int y) { return m.at(x, y); };
    out.record = BarCode();
    out.record.subtype = MatrixBullseye::kind(m.width, dark);
    if (out.record.subtype == AztecCore::Barcode::AztecNone) return false;
    auto ring = MatrixBullseye::modeRing(m.width, out.record.subtype, dark);
    if (!AztecDecoder::processBullsEyeData(&out.record, ring.get(), false)) return false;
    if (readsBack(out, out.record)) return true;
    // zint wraps the data codeword count of compact symbols above 64
    BarCode wrapped = out.record;
    // The compact mode message stores the count minus one in six bits: 70 data codewords arrive as
    // 6, and adding 64 restores 70. The larger count is kept only if it stays below C_w() and the
    // payload then reads back.
    wrapped.dataCodewords += 64;
    if (wrapped.dataCodewords >= wrapped.C_w() || !readsBack(out, wrapped)) return false;
    out.record = wrapped;
    return true;
}

}  // namespace

const char* familyName(Family f) {
    switch (f) {
        case Family::PeriodicText: return "AB repeated";
        case Family::PeriodicDigits: return "1 repeated";
        case Family::PeriodicBytes: return "55 AA repeated";
        case Family::RandomText: return "random text";
    }
    return "?";
}

// Adding 99 before the division rounds 23 percent up: 17 codewords give 490 / 100 = 4, plus 3
// makes 7.
int defaultCheckCodewords(int totalCodewords) { return (totalCodewords * 23 + 99) / 100 + 3; }

bool makeSymbol(bool compact, int layers, int checkCodewords, Family family, uint64_t seed, TrueSymbol& out) {
    BarCode shape;
    shape.subtype = compact ? AztecCore::Barcode::AztecCompact : AztecCore::Barcode::AztecFullrange;
    shape.setL(layers);
    const int wanted = shape.C_w() - checkCodewords;
    if (wanted < 1) return false;
    // data codewords grow with the payload length: the shortest payload
    // reaching `wanted`, then its neighbours for an exact hit
    const auto dataOf = [&](size_t n, TrueSymbol& s) {
        // A failed encode reports more than any wanted count, so the bisection treats that length
        // as too long and moves down.
        if (!encode(compact, layers, payloadOf(family, n, seed), s)) return shape.C_w() + 1;
        return s.record.dataCodewords;
    };
    size_t lo = 1, hi = static_cast<size_t>(shape.C_b());
    TrueSymbol probe;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (dataOf(mid, probe) >= wanted) hi = mid;
        else lo = mid + 1;
    }
    // Lengths are unsigned, so a small lo starts at 1 instead of wrapping below zero; lo = 10
    // tries 7 to 13. The last bisection probe need not have been lo, hence the fresh encoding.
    for (size_t n = lo > 3 ? lo - 3 : 1; n <= lo + 3; ++n) {
        if (dataOf(n, probe) == wanted) {
            // encode can leave probe half filled when it fails, so out is assigned only on an
            // exact hit and stays untouched otherwise.
            out = probe;
            out.family = familyName(family);
            return true;
        }
    }
    return false;
}

}  // namespace vorlix_margin
