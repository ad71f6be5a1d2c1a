// SPDX-License-Identifier: Apache-2.0
// Test helper: symbols encoded by libzint, as plain module matrices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix_test {

// A square or rectangular matrix of modules; true is a dark module.
struct ModuleMatrix {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dark;  // row-major, 1 = dark

    bool at(int x, int y) const { return dark[static_cast<size_t>(y) * width + x] != 0; }
    void set(int x, int y, bool v) { dark[static_cast<size_t>(y) * width + x] = v ? 1 : 0; }
    bool empty() const { return width == 0 || height == 0; }
};

// Aztec symbol of `payload` (bytes, binary input mode). `sizeOption` is zint's
// option_2: 0 automatic, 1-4 compact with 1-4 layers, 5-36 full-range with
// 1-32 layers. `eccPercent` is zint's option_1 level (0 default, 1-4).
// Returns an empty matrix when zint refuses; the reason is put in `error`.
ModuleMatrix encodeAztec(const std::string& payload, int sizeOption = 0, int eccLevel = 0,
                         std::string* error = nullptr);

// Aztec symbols in zint's GS1 input mode (application identifiers in
// brackets, "[10]ABC[21]XYZ"; FNC1 as zint places it) and with an ECI
// designator `eci` (> 0) in front of the bytes of `payload`.
ModuleMatrix encodeAztecGs1(const std::string& gs1Text, int sizeOption = 0,
                            std::string* error = nullptr);
ModuleMatrix encodeAztecEci(const std::string& payload, int eci, int sizeOption = 0,
                            std::string* error = nullptr);

// One ECI segment of a symbol: `eci` 0 for none (first segment only).
struct ZintSegment {
    int eci = 0;
    std::string data;
};

// Everything zint can put into an Aztec symbol. With `unicode`, segment data
// is UTF-8 and zint converts it to the segment's character set; otherwise
// the bytes are taken as they are. `runeValue` >= 0 draws a rune instead.
struct AztecOptions {
    std::vector<ZintSegment> segments;
    int sizeOption = 0;
    bool unicode = false;
    bool gs1 = false;
    bool readerInit = false;
    int structIndex = 0;  // 1 .. structCount when structCount > 0
    int structCount = 0;
    std::string structId;
    int runeValue = -1;
};
ModuleMatrix encodeAztecWith(const AztecOptions& options, std::string* error = nullptr);

// zint's own raster image of the symbol, the pixels its PNG output holds:
// `scale` as zint's --scale (1 draws a module as 2 x 2 pixels), `whitespace`
// modules of light on every side (--whitesp and --vwhitesp); none by
// default, as zint writes Aztec symbols. Gray, 0 dark and 255 light; empty
// when zint refuses.
struct GrayImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};
GrayImage zintImage(const AztecOptions& options, float scale = 1, int whitespace = 0,
                    std::string* error = nullptr);
// The same written by zint as a PNG file at `path`.
bool writeZintPng(const AztecOptions& options, const std::string& path, float scale = 1, int whitespace = 0,
                  std::string* error = nullptr);

// Any other zint symbology (QR Code, Data Matrix...) for negative tests.
ModuleMatrix encodeSymbology(int symbology, const std::string& payload,
                             std::string* error = nullptr);

// zint's symbology numbers used by the tests, so tests need not include zint.h.
int symbologyQr();
int symbologyDataMatrix();

// Geometric variants of a matrix.
ModuleMatrix rotateQuarter(const ModuleMatrix& m, int quarters);  // clockwise
ModuleMatrix mirrorColumns(const ModuleMatrix& m);


}  // namespace vorlix_test
