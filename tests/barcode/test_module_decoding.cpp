// SPDX-License-Identifier: Apache-2.0
// The module-matrix decoder as one call: what it reports beside the bytes, and
// the reason it gives for every way a matrix can fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/decoder/ModuleDecoding.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::decodeModules;
using AztecCore::Barcode::ModuleDecoding;
using AztecCore::Barcode::ModuleFailure;
using vorlix_test::ModuleMatrix;

// The outer vector runs over x, the inner one over y, because decodeModules takes the matrix as
// columns. Swapping the indices would hand it a transposed symbol, which is a mirrored one. Both
// loops stay within width and height, so a matrix without modules gives an empty outer vector.
std::vector<std::vector<bool>> columnsOf(const ModuleMatrix& m) {
    std::vector<std::vector<bool>> c(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) c[x][y] = m.at(x, y);
    return c;
}

// Building from the iterator range keeps zero bytes in the payload, where a C string would end at
// the first one.
std::string text(const ModuleDecoding& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

TEST(ModuleDecoding, ReportsTheSymbolBesideTheBytes) {
    // In these rows size options up to 4 give compact symbols with as many layers, and larger ones
    // give full-range symbols with four fewer: option 12 has 8 layers.
    struct Case {
        int sizeOption;
        int quarters;
        bool mirror;
        AztecCore::Barcode::AztecSubtype subtype;
        int size, layers;
    };
    const Case cases[] = {
        {1, 0, false, AztecCore::Barcode::AztecCompact, 15, 1},
        {3, 1, false, AztecCore::Barcode::AztecCompact, 23, 3},
        {5, 2, true, AztecCore::Barcode::AztecFullrange, 19, 1},
        {12, 3, true, AztecCore::Barcode::AztecFullrange, 49, 8},
    };
    const std::string payload = "METADATA 12345";
    for (const Case& c : cases) {
        // The turn comes before the mirroring, and the order matters: a mirrored symbol turned by
        // 3 quarters equals one turned by 1 quarter and then mirrored. With the steps swapped, the
        // last case would no longer match its expected rotation.
        ModuleMatrix m = vorlix_test::rotateQuarter(vorlix_test::encodeAztec(payload, c.sizeOption), c.quarters);
        if (c.mirror) m = vorlix_test::mirrorColumns(m);
        const ModuleDecoding d = decodeModules(columnsOf(m));
        const std::string what = "size option " + std::to_string(c.sizeOption);
        ASSERT_TRUE(d.ok()) << what << ": " << d.reason;
        EXPECT_EQ(text(d), payload) << what;
        EXPECT_EQ(d.subtype, c.subtype) << what;
        EXPECT_EQ(d.size, c.size) << what;
        EXPECT_EQ(d.layers, c.layers) << what;
        EXPECT_EQ(static_cast<int>(d.rotation), c.quarters) << what;
        EXPECT_EQ(d.mirrored, c.mirror) << what;
        EXPECT_GT(d.dataCodewords, 0) << what;
        EXPECT_GT(d.checkCodewords, 0) << what;
        EXPECT_EQ(d.correctedCodewords, 0) << what;
        EXPECT_TRUE(d.reason.empty()) << what;
    }
}

TEST(ModuleDecoding, CountsCorrectionsWithoutTheThreadCounter) {
    ModuleMatrix m = vorlix_test::encodeAztec("COUNTED", 2);
    // three modules of the outermost layer, in different codewords
    for (int x : {0, 6, 12}) m.set(x, 18, !m.at(x, 18));
    // The preset 77 shows any write to the shared counter: a reset, or an addition of the 3
    // corrections, would both change it.
    AztecCore::Barcode::AztecDecoder::bugCounter = 77;
    const ModuleDecoding d = decodeModules(columnsOf(m));
    ASSERT_TRUE(d.ok()) << d.reason;
    EXPECT_EQ(text(d), "COUNTED");
    EXPECT_EQ(d.correctedCodewords, 3);
    EXPECT_EQ(AztecCore::Barcode::AztecDecoder::bugCounter, 77);
}

TEST(ModuleDecoding, EveryFailureHasItsReason) {
    const ModuleMatrix good = vorlix_test::encodeAztec("FAILURES", 1);
    ModuleMatrix noBullseye = good;
    // Module (7, 7) is the centre of the 15-module symbol.
    noBullseye.set(7, 7, false);
    ModuleMatrix badMode = good;
    // The compact mode message lies five modules from the centre, on row 7 - 5 = 2 and column 7 +
    // 5 = 12. Flipping 7 modules on each of two sides damages 14 of its 28 bits, more than its
    // check words can repair. The range 4 to 10 leaves the orientation marks at the corners as
    // they were.
    for (int x = 4; x <= 10; ++x) badMode.set(x, 2, !badMode.at(x, 2));
    for (int y = 4; y <= 10; ++y) badMode.set(12, y, !badMode.at(12, y));
    ModuleMatrix wrecked = good;
    // One outer column and one outer row are inverted, which leaves the bullseye and mode message
    // readable so that the failure comes only at the data. Module (0, 14) is flipped twice and so
    // keeps its value: 28 modules change.
    for (int y = 0; y < 15; ++y) wrecked.set(0, y, !wrecked.at(0, y));
    for (int x = 0; x < 15; ++x) wrecked.set(x, 14, !wrecked.at(x, 14));
    // a 15-module compact symbol in the centre of a 19-module matrix
    ModuleMatrix framed;
    framed.width = framed.height = 19;
    framed.dark.assign(19 * 19, 0);
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) framed.set(x + 2, y + 2, good.at(x, y));

    struct Case {
        const char* what;
        std::vector<std::vector<bool>> columns;
        ModuleFailure failure;
        const char* reasonStart;
    };
    std::vector<std::vector<bool>> ragged = columnsOf(good);
    // Only the last column gets shorter. The matrix still has 15 columns, an acceptable count, so
    // a check of the outer size alone would let it through.
    ragged.back().pop_back();
    const Case cases[] = {
        {"empty", {}, ModuleFailure::NotSquare, "matrix of 0 modules"},
        {"even", std::vector<std::vector<bool>>(16, std::vector<bool>(16)), ModuleFailure::NotSquare, "matrix of 16"},
        {"ragged", ragged, ModuleFailure::NotSquare, "matrix of 15"},
        {"no bullseye", columnsOf(noBullseye), ModuleFailure::NoBullseye, "no bullseye"},
        {"mode message", columnsOf(badMode), ModuleFailure::ModeMessage, "mode message could not"},
        {"size", columnsOf(framed), ModuleFailure::SizeMismatch, "mode message announces 15 modules, the matrix has 19"},
        {"correction", columnsOf(wrecked), ModuleFailure::Correction, "data codewords could not be corrected"},
    };
    for (const Case& c : cases) {
        const ModuleDecoding d = decodeModules(c.columns);
        EXPECT_FALSE(d.ok()) << c.what;
        EXPECT_EQ(d.failure, c.failure) << c.what << ": " << d.reason;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the reason may vary.
        EXPECT_EQ(d.reason.rfind(c.reasonStart, 0), 0u) << c.what << ": " << d.reason;
        EXPECT_TRUE(d.bytes.empty()) << c.what;
    }
}

}  // namespace
