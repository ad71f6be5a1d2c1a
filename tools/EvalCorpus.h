// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: the seeded corpus of test frames. Each frame follows from the
// corpus seed, its category and its index alone, so any single frame can be
// made again without the rest.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ZintSymbol.h"

namespace vorlix_eval {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // gray, row-major, width * height
    bool hasAztec = false;
    std::string payload;                // the symbol's bytes when hasAztec
    std::string description;            // how the frame was made
    // The symbol as it lies in the frame, for tools that measure what a
    // reader could read: its modules as printed (a dot left out of thermal
    // print is light; the symbol's orientation, before any rotation or
    // mirroring of the render), the centre of its middle module in frame
    // pixels and the module size there. Empty without a symbol.
    vorlix_test::ModuleMatrix printed;
    double centreX = 0, centreY = 0, moduleSize = 0;
    // Frames of several symbols: every symbol's bytes (then `payload` and
    // the fields above are empty), and whether the frame stands for a
    // whole photograph (read with readAllPhoto) rather than a camera frame.
    // and where each lies (the centre of its middle module, frame pixels),
    // for telling apart symbols of equal bytes.
    std::vector<std::string> payloads;
    std::vector<std::pair<double, double>> symbolCentres;
    bool photograph = false;
};

class EvalCorpus {
public:
    explicit EvalCorpus(uint64_t seed) : seed_(seed) {}

    // Category names in table order; the Aztec categories come first.
    static const std::vector<std::string>& categories();
    static bool hasAztec(int category);
    // Whether the category's frames hold several symbols, read with readAll.
    static bool severalSymbols(int category);
    // Index of a category name, or -1.
    static int findCategory(const std::string& name);

    // Frame `index` (0 or more) of `category` (an index into categories()).
    Frame makeFrame(int category, int index) const;

private:
    uint64_t seed_;
};

}  // namespace vorlix_eval
