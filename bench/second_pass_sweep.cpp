// SPDX-License-Identifier: Apache-2.0
// Share of rendered symbols read by the first search pass alone and with the
// second pass, on the same frames: compact symbols over layers and module
// size, module sizes 2-30 px on two frame sizes, rotations 0-90 degrees in
// 1 degree steps, and symbols offset from the frame centre. Prints tables and
// asserts nothing. Usage: second_pass_sweep [compact|module|angle|offset|all]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/roundtrip/SecondPassFrames.h"
#include "tests/roundtrip/SweepCases.h"

namespace {

using roundtrip::Case;

// unread with the second pass: [0] no mode message, [1] mode message but no data
int unread[2] = {0, 0};

// Counts for one table cell. `before` is frames read by the first pass alone, `after` those read
// with both passes, and `changed` those the first pass read but whose status or bytes differ once
// the second is on.
struct Tally {
    int total = 0, before = 0, after = 0, changed = 0;
    void add(const Case& c) {
        // Rendered once and read twice, so any difference between the readings comes from the
        // second pass and not from the frame. A case that could not be encoded leaves every count
        // alone, the total included.
        const roundtrip::Frame f = roundtrip::render(c);
        if (!f.encoded) return;
        const roundtrip::Reading first = roundtrip::read(f, false);
        const roundtrip::Reading both = roundtrip::read(f, true);
        ++total;
        const bool a = roundtrip::readsPayload(f, first), b = roundtrip::readsPayload(f, both);
        before += a;
        after += b;
        // a frame the first pass reads must read the same with the second on
        if (a && (first.status != both.status || first.bytes != both.bytes)) ++changed;
        if (!b) {
            // Goes straight into the global counts, not through account(). The line below is
            // printed at once, so it shows up inside the table row being built, ahead of its cell.
            ++unread[both.result == 1 ? 1 : 0];
            std::printf("    unread (result %d): %s\n", both.result, roundtrip::describe(c).c_str());
        }
    }
    // Pads both fractions to a fixed width to keep columns aligned: 5 of 6 frames, then 6 of 6,
    // gives "  5/6   ->   6/6  ".
    std::string cell() const {
        char t[48];
        std::snprintf(t, sizeof t, "%3d/%-3d -> %3d/%-3d", before, total, after, total);
        return t;
    }
};

// Sums over every sweep of the run, for the last line main prints. Each sweep must pass each
// finished Tally to account() exactly once; then the two unread counts add up to grandTotal -
// grandAfter.
int grandTotal = 0, grandBefore = 0, grandAfter = 0, grandChanged = 0;

void account(const Tally& t) {
    grandTotal += t.total;
    grandBefore += t.before;
    grandAfter += t.after;
    grandChanged += t.changed;
}

void compactSweep() {
    std::printf("compact symbols: read first pass -> with second pass (angles 0,15,30,45,60,75)\n");
    std::printf("layers |");
    for (int ms = 3; ms <= 10; ++ms) std::printf("       %2d px       |", ms);
    std::printf("\n");
    for (int layers = 1; layers <= 4; ++layers) {
        std::printf("%6d |", layers);
        for (int ms = 3; ms <= 10; ++ms) {
            Tally t;
            // Six angles, 0 to 75, so a cell holds at most 6 frames and the whole table 4 x 8 x 6
            // = 192.
            for (int a = 0; a < 90; a += 15) {
                t.add(roundtrip::compactSweepCase(layers, ms, a));
            }
            account(t);
            std::printf(" %s |", t.cell().c_str());
            // The row has no newline yet, so without the flush a finished cell could stay in the
            // buffer while the next one is computed.
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

void moduleSweep() {
    std::printf("module size: read first pass -> with second pass (options 1,2,5,7 that fit; 0,20,35 deg)\n");
    for (const auto& fr : roundtrip::moduleSweepFrames) {
        std::printf("%dx%d\n  px |  read\n", fr[0], fr[1]);
        for (int ms = 2; ms <= 30; ++ms) {
            Tally t;
            for (const int option : roundtrip::moduleSweepOptions)
                for (const int angle : {0, 20, 35})
                    if (roundtrip::sweepFits(option, ms, angle, fr[1]))
                        t.add(roundtrip::moduleSweepCase(fr[0], fr[1], ms, option, angle));
            account(t);
            std::printf("  %2d | %s\n", ms, t.cell().c_str());
            std::fflush(stdout);
        }
    }
}

void angleSweep() {
    std::printf("rotation: read first pass -> with second pass (options 2,7,14 at 3 and 4 px)\n");
    std::printf(" deg |      3 px       |      4 px\n");
    // Both ends are included, which makes 91 rows; each cell covers one angle and one module size
    // over all the options.
    for (int a = 0; a <= 90; ++a) {
        std::printf(" %3d |", a);
        for (const int ms : {3, 4}) {
            Tally t;
            for (const int option : roundtrip::angleSweepOptions) t.add(roundtrip::angleSweepCase(a, ms, option));
            account(t);
            std::printf(" %s |", t.cell().c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

void offsetSweep() {
    std::printf("offset from centre: read first pass -> with second pass (options 1,2,5,6 at 3 and 4 px, 10 deg)\n");
    std::printf("  dy\\dx |");
    for (int dx = -48; dx <= 48; dx += 24) std::printf("       %+3d       |", dx);
    std::printf("\n");
    // Offsets run from -48 to 48 px in steps of 24 on both axes, so the table has 5 x 5 cells,
    // with dy down the rows and dx across. Each cell pools every option at both module sizes.
    for (int dy = -48; dy <= 48; dy += 24) {
        std::printf("  %+4d  |", dy);
        for (int dx = -48; dx <= 48; dx += 24) {
            Tally t;
            for (const int option : roundtrip::offsetSweepOptions)
                for (const int ms : {3, 4}) t.add(roundtrip::offsetSweepCase(dx, dy, option, ms));
            account(t);
            std::printf(" %s |", t.cell().c_str());
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

}  // namespace

// Besides the sweeps, "one" and "cost" are modes of their own that return before the totals. An
// unknown word, or "one" with too few arguments, runs no sweep and prints totals of zero.
int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "all";
    if (which == "one" && argc >= 7) {  // one seed option px angle mirrored: both readings
        Case c = roundtrip::sweepBase(static_cast<uint32_t>(std::atoi(argv[2])));
        c.sizeOption = std::atoi(argv[3]);
        c.moduleSize = std::atof(argv[4]);
        c.angle = std::atof(argv[5]);
        c.mirrored = std::atoi(argv[6]) != 0;
        // Optional values count only in pairs and in order: a lone x offset is ignored, and a
        // frame size can be given only after both offsets.
        if (argc >= 9) {
            c.offsetX = std::atof(argv[7]);
            c.offsetY = std::atof(argv[8]);
        }
        if (argc >= 11) {
            c.width = std::atoi(argv[9]);
            c.height = std::atoi(argv[10]);
        }
        const roundtrip::Frame f = roundtrip::render(c);
        for (const bool second : {false, true}) {
            const roundtrip::Reading r = roundtrip::read(f, second);
            std::printf("second pass %d: result %d, payload %s, status %s\n", second, r.result,
                        roundtrip::readsPayload(f, r) ? "matches" : "differs", r.status.c_str());
        }
        return 0;
    }
    if (which == "cost") {  // time per frame without a symbol, first pass alone and both passes
        const std::vector<std::pair<int, int>> sizes = {{640, 480}, {1280, 720}};
        for (const auto& wh : sizes) {
            std::vector<unsigned char> f(static_cast<size_t>(wh.first) * static_cast<size_t>(wh.second));
            // Each pixel depends on its index alone, so every run times the same frame; pixel 1,
            // for example, is 180 + 19 = 199.
            for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<unsigned char>(180 + (i * 2654435761u >> 27));
            double us[2];
            for (const bool second : {false, true}) {
                const int reps = 40;
                const auto t0 = std::chrono::steady_clock::now();
                for (int k = 0; k < reps; ++k) roundtrip::readPixels(f, wh.first, wh.second, second);
                const auto t1 = std::chrono::steady_clock::now();
                // The bool is the index: us[0] is the first pass alone, us[1] both passes, each
                // the mean wall time of 40 reads. With 200 and 300 us the line below reports the
                // extra pass as 0.50 x the first.
                us[second] = std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
            }
            std::printf("%dx%d without symbol: first pass %.0f us, both passes %.0f us (extra pass %.2f x the first)\n",
                        wh.first, wh.second, us[0], us[1], (us[1] - us[0]) / us[0]);
        }
        return 0;
    }
    if (which == "compact" || which == "all") compactSweep();
    if (which == "module" || which == "all") moduleSweep();
    if (which == "angle" || which == "all") angleSweep();
    if (which == "offset" || which == "all") offsetSweep();
    std::printf("total: first pass %d/%d, with second pass %d/%d; frames read by the first pass whose "
                "bytes or status changed: %d; unread: %d without mode message, %d with mode message but no data\n",
                grandBefore, grandTotal, grandAfter, grandTotal, grandChanged, unread[0], unread[1]);
    // The exit status is 0 whatever the counts say, so a script has to read the printed totals.
    return 0;
}
