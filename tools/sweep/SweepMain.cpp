// SPDX-License-Identifier: Apache-2.0
// vorlix-sweep: share of rendered symbols read back over rotation angle
// (1 degree steps), module size (2-14 px) and blur. Prints tables; asserts
// nothing. Usage: vorlix-sweep [angle|module|blur|all] [symbols per point]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/roundtrip/RoundTripCase.h"

namespace {

using roundtrip::Case;

// The symbols of one sweep point: compact 2 layers, full-range 3 and 10 layers.
constexpr int options[] = {2, 7, 14};

// Reads perPoint symbols of each size and returns the percentage. With the default of 2 that is 6
// symbols, so the result moves in steps of 16.7.
double share(Case base, int perPoint) {
    int read = 0, total = 0;
    for (int k = 0; k < perPoint; ++k)
        for (const int option : options) {
            Case c = base;
            c.sizeOption = option;
            // The options are below 100, so no two symbols of a point share a seed: k = 1 with
            // option 7 gives 90107. Every point uses the same seeds, which leaves the swept value
            // as the difference between rows.
            c.seed = base.seed + static_cast<uint32_t>(100 * k + option);
            read += roundtrip::run(c).read();
            ++total;
        }
    return total ? 100.0 * read / total : 0.0;
}

// The angle is left at Case's own default, which moduleSweep prints as upright.
Case baseCase() {
    Case c;
    c.moduleSize = 5;
    c.blur = 0.5;
    c.noise = 3;
    c.tiltX = 2;
    c.tiltY = -2;
    c.seed = 90000;
    return c;
}

void angleSweep(int perPoint) {
    std::printf("angle (deg) | read %%\n");
    for (int a = 0; a <= 90; ++a) {
        Case c = baseCase();
        c.angle = a;
        std::printf("%11d | %5.1f\n", a, share(c, perPoint));
        std::fflush(stdout);
    }
}

void moduleSweep(int perPoint) {
    std::printf("module (px) | read %% upright | read %% at 20 deg\n");
    for (int ms = 2; ms <= 14; ++ms) {
        Case c = baseCase();
        c.moduleSize = ms;
        const double upright = share(c, perPoint);
        // Set only after the upright share is computed, since both columns use the same c.
        c.angle = 20;
        std::printf("%11d | %14.1f | %16.1f\n", ms, upright, share(c, perPoint));
        std::fflush(stdout);
    }
}

void blurSweep(int perPoint) {
    std::printf("blur sigma (px) | read %% at 5 px modules\n");
    // Steps of 0.25 from 0 to 3 px. The 5 px in the heading repeats moduleSize from baseCase.
    for (int b = 0; b <= 12; ++b) {
        Case c = baseCase();
        c.blur = 0.25 * b;
        std::printf("%15.2f | %5.1f\n", c.blur, share(c, perPoint));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "all";
    // atoi returns 0 for text that isn't a number, which the check below turns into the usage
    // message.
    const int perPoint = argc > 2 ? std::atoi(argv[2]) : 2;
    if (perPoint <= 0 || (which != "all" && which != "angle" && which != "module" && which != "blur")) {
        std::fprintf(stderr, "usage: vorlix-sweep [angle|module|blur|all] [symbols per point]\n");
        return 1;
    }
    // The sizes, noise and tilt are written out by hand here, so a change to options or baseCase
    // has to be repeated in this text.
    std::printf("symbols per point: %d x {compact 2, full-range 3, full-range 10 layers}, 640x480, "
                "noise 3, tilt 2/-2\n\n",
                perPoint);
    if (which == "all" || which == "angle") angleSweep(perPoint);
    if (which == "all" || which == "module") moduleSweep(perPoint);
    if (which == "all" || which == "blur") blurSweep(perPoint);
    return 0;
}
