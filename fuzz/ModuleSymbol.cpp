// SPDX-License-Identifier: Apache-2.0
#include "fuzz/ModuleSymbol.h"

#include <algorithm>
#include <cstdlib>

#include "reedsolomon/GenericGF.h"

namespace VorlixFuzz {
namespace {

using AztecCore::Common::BitCyclicArray;
using Aztec::ReedSolomon::GenericGF;

// Ring at distance h from the centre of an n x n grid, 8h modules, index 0 at
// the top-left corner, clockwise.
void ringModule(int n, int h, int k, int& x, int& y) {
    // Each side owns the corner it starts from and stops one module before the next, so no corner
    // is numbered twice. For n = 15, h = 5 and k = 13, c is 7, s is 1 and t is 3, which gives (12,
    // 5) on the right side.
    const int c = n / 2;
    const int side = 2 * h;
    const int s = k / side;
    const int t = k % side;
    switch (s) {
        case 0: x = c - h + t; y = c - h; break;
        case 1: x = c + h; y = c - h + t; break;
        case 2: x = c + h - t; y = c + h; break;
        default: x = c - h; y = c + h - t; break;
    }
}

// Check words of a systematic Reed-Solomon code over GF(16) whose generator
// has the roots alpha^1 .. alpha^checks.
std::vector<int> checkWords(const std::vector<int>& data, int checks) {
    GenericGF& gf = GenericGF::AztecParam;
    std::vector<int> generator{1};
    // Multiplies the generator by (x + alpha^i), highest power first. Subtraction is XOR in this
    // field, so the root needs no sign, and the leading coefficient stays 1.
    for (int i = 1; i <= checks; ++i) {
        const int root = gf.exp(i);
        std::vector<int> next(generator.size() + 1, 0);
        for (size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= gf.multiply(generator[j], root);
        }
        generator = next;
    }
    // Long division by the generator, one data word at a time, with the highest power in
    // remainder[0]. What is left after the last word is the check words.
    std::vector<int> remainder(static_cast<size_t>(checks), 0);
    for (int d : data) {
        const int factor = d ^ remainder[0];
        for (size_t j = 0; j + 1 < remainder.size(); ++j) remainder[j] = remainder[j + 1];
        remainder.back() = 0;
        // Starts at generator[1] because the leading 1 has already cancelled the top term that was
        // shifted out.
        for (size_t j = 0; j < remainder.size(); ++j)
            remainder[j] ^= gf.multiply(generator[j + 1], factor);
    }
    return remainder;
}

// Ring of the symbol as encoded: corner groups with 3, 2, 1 and 0 dark marks
// clockwise from the top-left, message bits in the runs between them (a
// full-range side leaves its middle module to the reference line).
std::vector<bool> modeRing(bool fullRange, const std::vector<bool>& message) {
    const int side = fullRange ? 14 : 10;
    std::vector<bool> ring(static_cast<size_t>(4 * side), false);
    // Adding the ring size before the modulo lets the index -1 wrap to the last module.
    auto at = [&ring](int k) { return ring.begin() + (k + static_cast<int>(ring.size())) % static_cast<int>(ring.size()); };
    const int marks[4] = {3, 2, 1, 0};
    // Marks are placed on the corner, then after it, then before it. On a compact ring that
    // darkens 0, 1 and 39, then 10 and 11, then 20, and leaves corner 30 light.
    const int order[3] = {0, 1, -1};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < marks[c]; ++i) *at(c * side + order[i]) = true;
    size_t bit = 0;
    // Starting at 2 and stopping before side - 1 keeps clear of the mark positions. That leaves 7
    // bits a side, 28 in all, for compact, and 11 less the middle one, 40 in all, for full-range,
    // which matches the message length.
    for (int s = 0; s < 4; ++s)
        for (int j = 2; j < side - 1; ++j) {
            if (fullRange && j == side / 2) continue;
            *at(s * side + j) = message[bit++];
        }
    return ring;
}

}  // namespace

std::vector<bool> ModuleSymbol::encodeModeMessage(bool fullRange, int layerField, int codewordField) {
    const int codewordBits = fullRange ? 11 : 6;
    const int words = fullRange ? 10 : 7;
    const int dataWords = fullRange ? 4 : 2;
    // The two fields fill the data words exactly: 2 + 6 bits make two words, 5 + 11 make four.
    // Compact fields 1 and 5 give 69, or 0x45, so the words are 4 and 5.
    const int fields = (layerField << codewordBits) | codewordField;
    std::vector<int> data;
    for (int w = dataWords - 1; w >= 0; --w) data.push_back((fields >> (4 * w)) & 0xF);
    std::vector<int> all = data;
    const std::vector<int> checks = checkWords(data, words - dataWords);
    all.insert(all.end(), checks.begin(), checks.end());
    std::vector<bool> bits;
    for (int w : all)
        for (int b = 3; b >= 0; --b) bits.push_back(((w >> b) & 1) != 0);
    return bits;
}

ModuleSymbol::Grid ModuleSymbol::build(const ModuleInput& input) {
    const int n = input.symbolSize();
    Grid symbol(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n), false));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) symbol[x][y] = input.module(x, y);

    // the bullseye of the subtype, so that the matrix decoder finds it
    const int h = input.fullRange ? 7 : 5;
    // The loops stop one module inside the mode ring. Even distances are dark, so the centre and
    // the outermost bullseye ring, at distance 4 or 6, are both dark.
    const int c = n / 2;
    for (int x = c - h + 1; x < c + h; ++x)
        for (int y = c - h + 1; y < c + h; ++y) {
            const int d = std::max(std::abs(x - c), std::abs(y - c));
            symbol[x][y] = d % 2 == 0;
        }
    const std::vector<bool> ring =
        modeRing(input.fullRange, encodeModeMessage(input.fullRange, input.layerField, input.codewordField));
    // The ring goes in before the turns, so its orientation marks move with the symbol.
    for (int k = 0; k < static_cast<int>(ring.size()); ++k) {
        int x = 0, y = 0;
        ringModule(n, h, k, x, y);
        symbol[x][y] = ring[static_cast<size_t>(k)];
    }

    // A quarter turn clockwise takes (x, y) to (n - 1 - y, x).
    for (int q = 0; q < input.quarterTurns; ++q) {
        // A second grid is needed because a turn in place would overwrite modules not yet read.
        // With n = 15, the top-left module (0, 0) lands at (14, 0), the top-right.
        Grid turned(symbol.size(), std::vector<bool>(symbol.size(), false));
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) turned[n - 1 - y][x] = symbol[x][y];
        symbol.swap(turned);
    }
    // Swaps columns left to right and leaves the middle one of an odd side in place. It has to
    // follow the turns, because mirroring first would reverse their apparent direction.
    if (input.mirrored)
        for (int x = 0; x < n / 2; ++x) symbol[x].swap(symbol[n - 1 - x]);
    return symbol;
}

std::unique_ptr<BitCyclicArray> ModuleSymbol::readRing(const Grid& grid, bool fullRange) {
    // The distance must match the subtype the grid was built with, or another square of modules is
    // read.
    const int h = fullRange ? 7 : 5;
    const int n = static_cast<int>(grid.size());
    auto ring = std::make_unique<BitCyclicArray>(8 * h);
    for (int k = 0; k < 8 * h; ++k) {
        int x = 0, y = 0;
        ringModule(n, h, k, x, y);
        ring->set(k, grid.at(static_cast<size_t>(x)).at(static_cast<size_t>(y)));
    }
    return ring;
}

void ModuleSymbol::flipRing(Grid& grid, bool fullRange, uint64_t mask) {
    const int h = fullRange ? 7 : 5;
    const int n = static_cast<int>(grid.size());
    for (int k = 0; k < 8 * h; ++k) {
        // Mask bits from 8 * h up are ignored, so a compact ring uses the low 40.
        if (((mask >> k) & 1) == 0) continue;
        int x = 0, y = 0;
        ringModule(n, h, k, x, y);
        auto& column = grid.at(static_cast<size_t>(x));
        column.at(static_cast<size_t>(y)) = !column.at(static_cast<size_t>(y));
    }
}

}  // namespace VorlixFuzz
