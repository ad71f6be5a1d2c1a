// SPDX-License-Identifier: Apache-2.0
#include "tools/margin/MarginTrials.h"

#include <memory>
#include <string>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/VerificationMargin.h"

namespace vorlix_margin {
namespace {

using AztecCore::Barcode::AztecDecoder;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::DataReadReport;

// Runs single trials in which a true symbol's grid is replaced or altered, and counts what the
// data stage makes of it. attempt chooses the alteration, the helpers build a new grid and leave
// the symbol as it was for further trials, and judge decodes and compares with the payload. All
// randomness comes from the caller's generator, so adding, removing or reordering a draw changes
// the trials that follow for the same seed. The tallies are plain counters without a lock: each
// thread needs its own, merged afterwards with Tally::add.
Columns blank(int size) { return Columns(static_cast<size_t>(size), std::vector<bool>(static_cast<size_t>(size))); }

// new(x, y) = old(x + dx, y + dy), centred when the sizes differ; modules
// from outside the old grid are random.
Columns moved(const Columns& old, int size, int dx, int dy, std::mt19937_64& rng) {
    const int oldSize = static_cast<int>(old.size());
    // From 23 modules to 19 the offset is 2, so new (0, 0) starts from old (2, 2). From 19 to 23
    // it is -2, and a border two modules wide falls outside the old grid and is filled at random.
    const int offset = (oldSize - size) / 2;
    Columns g = blank(size);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const int ox = x + offset + dx, oy = y + offset + dy;
            const bool inside = ox >= 0 && oy >= 0 && ox < oldSize && oy < oldSize;
            g[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                inside ? old[static_cast<size_t>(ox)][static_cast<size_t>(oy)] : (rng() & 1) != 0;
        }
    return g;
}

// one of the seven wrong orientations: quarter turns, mirror, both
Columns remapped(const Columns& old, int variant) {
    const int n = static_cast<int>(old.size());
    Columns g = blank(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Bit 2 of variant selects the mirror and the low two bits the number of quarter
            // turns. For n = 5 and variant 1, new (0, 0) takes old (0, 4). Variant 0 would copy
            // the grid unchanged, which is why the caller draws from 1 to 7.
            int sx = variant >= 4 ? n - 1 - x : x, sy = y;
            for (int q = 0; q < variant % 4; ++q) {
                const int t = sx;
                sx = sy;
                sy = n - 1 - t;
            }
            g[static_cast<size_t>(x)][static_cast<size_t>(y)] = old[static_cast<size_t>(sx)][static_cast<size_t>(sy)];
        }
    return g;
}

Columns garbage(int size, std::mt19937_64& rng) {
    Columns g = blank(size);
    // The pattern, period, phase and bias are drawn up front whichever pattern is used; only
    // pattern 0 draws again for each module.
    const int pattern = static_cast<int>(rng() % 6);
    const int period = 2 + static_cast<int>(rng() % 4);
    const int phase = static_cast<int>(rng() % 8);
    std::bernoulli_distribution biased(rng() & 1 ? 0.15 : 0.85);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            bool v = false;
            switch (pattern) {
                case 0: v = biased(rng); break;
                // Stripes along x, one dark row in each period: period 3 with phase 1 darkens y =
                // 2, 5, 8 and so on.
                case 1: v = (y + phase) % period == 0; break;
                case 2: v = (x + phase) % period == 0; break;
                case 3: v = ((x + y) & 1) != 0; break;
                case 4: v = (x + y + phase) % period == 0; break;
                // phase is uniform over 0 to 7, so dark and light are equally likely.
                default: v = phase < 4; break;  // all dark or all light
            }
            g[static_cast<size_t>(x)][static_cast<size_t>(y)] = v;
        }
    return g;
}

void judge(const TrueSymbol& symbol, BarCode record, Columns grid, Tally& tally) {
    // The record and grid are this function's own copies, since readModules receives non-const
    // pointers to them.
    std::vector<std::vector<bool>*> pointers;
    for (auto& c : grid) pointers.push_back(&c);
    DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> bytes(AztecDecoder::readModules(&record, &pointers, report));
    ++tally.attempts;
    // A null result means the data stage refused the grid; the trial still counts in attempts, the
    // denominator of the rates.
    if (!bytes) return;
    const bool right = std::string(bytes->begin(), bytes->end()) == symbol.payload;
    const bool margin = AztecCore::Barcode::passesVerificationMargin(report);
    (right ? tally.acceptedRight : tally.acceptedWrong) += 1;
    // Reached only for returned bytes, so each margin counter is at most its counterpart without
    // the margin.
    if (margin) (right ? tally.acceptedRightMargin : tally.acceptedWrongMargin) += 1;
}

}  // namespace

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Random: return "random grid";
        case Kind::Garbage: return "patterns";
        case Kind::Phase: return "phase off by one";
        case Kind::Mapping: return "wrong orientation";
        case Kind::Layers: return "wrong layer count";
        case Kind::Damage: return "damaged";
    }
    return "?";
}

void Tally::add(const Tally& o) {
    // A counter added to Tally must be summed here as well, or it is lost when the threads'
    // tallies are merged.
    attempts += o.attempts;
    acceptedWrong += o.acceptedWrong;
    acceptedWrongMargin += o.acceptedWrongMargin;
    acceptedRight += o.acceptedRight;
    acceptedRightMargin += o.acceptedRightMargin;
}

void attempt(const TrueSymbol& symbol, Kind kind, std::mt19937_64& rng, Tally& tally) {
    const int size = static_cast<int>(symbol.grid.size());
    switch (kind) {
        case Kind::Random: {
            Columns g = blank(size);
            for (auto& c : g)
                for (size_t y = 0; y < c.size(); ++y) c[y] = (rng() & 1) != 0;
            judge(symbol, symbol.record, std::move(g), tally);
            return;
        }
        case Kind::Garbage: judge(symbol, symbol.record, garbage(size, rng), tally); return;
        case Kind::Phase: {
            const int v = 1 + static_cast<int>(rng() % 8);  // 3 x 3 shifts but the centre one
            // Skips 4, the unshifted centre of the 3 x 3 square: v = 4 gives s = 3, a shift of
            // (-1, 0), and v = 5 gives s = 5, a shift of (1, 0).
            const int s = v >= 5 ? v : v - 1;
            judge(symbol, symbol.record, moved(symbol.grid, size, s % 3 - 1, s / 3 - 1, rng), tally);
            return;
        }
        case Kind::Mapping:
            judge(symbol, symbol.record, remapped(symbol.grid, 1 + static_cast<int>(rng() % 7)), tally);
            return;
        case Kind::Layers: {
            BarCode record = symbol.record;
            const int maxL = record.subtype == AztecCore::Barcode::AztecCompact ? 4 : 32;
            int layers = record.getL() + (rng() & 1 ? 1 : -1);
            // At either end the step turns back to the other neighbour: 0 becomes 2, and 33
            // becomes 31 for full-range. The count tried therefore never equals the true one.
            if (layers < 1) layers = 2;
            if (layers > maxL) layers = maxL - 1;
            // K() is taken while the record still has its own layer count; C_w() is asked again
            // after setL to derive the new data count, which is held at 1 or more.
            const int k = record.K();
            record.setL(layers);
            record.dataCodewords = record.C_w() - k;
            if (record.dataCodewords < 1) record.dataCodewords = 1;
            // A shift of (0, 0) is allowed here, unlike in the phase trials, because the layer
            // count is already wrong.
            const int dx = static_cast<int>(rng() % 3) - 1, dy = static_cast<int>(rng() % 3) - 1;
            judge(symbol, record, moved(symbol.grid, record.SS(), dx, dy, rng), tally);
            return;
        }
        case Kind::Damage: {
            static const double rates[] = {0.01, 0.03, 0.1, 0.3};
            // One rate holds for the whole grid, bullseye included. At 0.01 a 15 x 15 grid has
            // about two flips on average and may have none, in which case the true grid is judged.
            std::bernoulli_distribution flip(rates[rng() % 4]);
            Columns g = symbol.grid;
            for (auto& c : g)
                for (size_t y = 0; y < c.size(); ++y)
                    if (flip(rng)) c[y] = !c[y];
            judge(symbol, symbol.record, std::move(g), tally);
            return;
        }
    }
}

}  // namespace vorlix_margin
