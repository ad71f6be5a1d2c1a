// SPDX-License-Identifier: Apache-2.0
// For the mapping fits' tests: the grid a fit's corners sample is the
// rendered symbol, module for module, and reads without a correction.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/passes/refit/GridRefit.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "tests/support/ZintSymbol.h"

namespace fit_test {

inline void expectExactGrid(const AztecCore::Image::GrayBuf& gray, const vorlix_test::ModuleMatrix& m,
                            const AztecCore::Barcode::SymbolCorners& corners, const std::string& payload) {
    const auto grid = AztecCore::Barcode::decideModules(AztecCore::Barcode::sampleModules(gray, m.width, corners));
    int errors = 0;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) errors += grid[x][y] != m.at(x, y);
    EXPECT_EQ(errors, 0);
    const AztecCore::Barcode::ModuleDecoding d = AztecCore::Barcode::decodeModules(grid);
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), payload) << d.reason;
    EXPECT_EQ(d.correctedCodewords, 0);
}

}  // namespace fit_test
