// SPDX-License-Identifier: Apache-2.0
// fuzz_seeds OUT: writes seed inputs for the three fuzz targets into
// OUT/frame, OUT/modules and OUT/photo, made from libzint symbols.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/record/BarCode.h"
#include "fuzz/FrameInput.h"
#include "fuzz/ModuleInput.h"
#include "fuzz/ModuleSymbol.h"
#include "fuzz/PhotoInput.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

namespace fs = std::filesystem;
using vorlix_test::ModuleMatrix;
using vorlix_test::RenderOptions;

// Turns a fixed table of Aztec texts into fuzzing inputs on disk. For each table entry main has
// zint encode one module matrix and derives three files from it: the bare modules with their mode
// fields, a rendered gray frame, and a small picture in one of three pixel formats. A running
// index varies angle, blur, noise and pixel format from symbol to symbol, so a rerun asks for the
// same settings. A symbol or file that fails is counted and the rest still go ahead; the count
// decides the exit code.
struct Symbol {
    const char* name;
    const char* payload;
    int sizeOption;
};

// The name becomes the file name in all three directories, so it must be unique, or a later symbol
// overwrites an earlier one's seeds. Size options 1 to 4 ask for compact symbols; above 4 they ask
// for full-range ones, where 7 stands for three layers and 12 for eight.
const Symbol kSymbols[] = {
    {"compact1", "ZIF335", 1},
    {"compact2", "Aztec seed 0123456789", 2},
    {"compact4", "compact with four layers: abcdefghijklmnopqrstuvwxyz ABC", 4},
    {"full1", "full-range 1", 5},
    {"full3", "full-range with three layers and mixed CASE 42", 7},
    {"full8", "https://example.org/ticket?id=8&seat=14C&name=Vorlix%20Fuzz", 12},
};

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

ModuleMatrix encode(const Symbol& s) {
    std::string error;
    ModuleMatrix m = vorlix_test::encodeAztec(s.payload, s.sizeOption, 0, &error);
    // An empty matrix is the sign of refusal that main tests for; the message goes to stderr here
    // because only this function holds zint's error text.
    if (m.empty()) std::fprintf(stderr, "zint refused %s: %s\n", s.name, error.c_str());
    return m;
}

// The symbol's own mode fields, read back through the decoder.
bool modulesSeed(const ModuleMatrix& m, bool fullRange, std::vector<uint8_t>& out) {
    // Indexed column first, grid[x][y], the same order in which the bits are packed below.
    VorlixFuzz::ModuleSymbol::Grid grid(static_cast<size_t>(m.width), std::vector<bool>(static_cast<size_t>(m.height)));
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) grid[x][y] = m.at(x, y);
    auto ring = VorlixFuzz::ModuleSymbol::readRing(grid, fullRange);
    AztecCore::Barcode::BarCode record;
    record.subtype = fullRange ? AztecCore::Barcode::AztecFullrange : AztecCore::Barcode::AztecCompact;
    // The layer and codeword counts read below are filled in by this call, so a failure leaves
    // before they are used and before out is touched.
    if (!AztecCore::Barcode::AztecDecoder::processBullsEyeData(&record, ring.get(), false)) return false;
    VorlixFuzz::ModuleInput input;
    input.fullRange = fullRange;
    // Both fields hold the count less one, so a one-layer symbol gives layerField 0.
    input.layerField = record.getL() - 1;
    input.codewordField = record.dataCodewords - 1;
    // Rounded up to whole bytes: 15 x 15 modules are 225 bits and take 29 bytes. The zero fill
    // matters, since the loop only sets bits for dark modules.
    input.moduleBits.assign(static_cast<size_t>(m.width * m.height + 7) / 8, 0);
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) {
            // Modules run down each column, lowest bit first. With height 15, the module at x 2, y
            // 3 is bit 33, which is bit 1 of byte 4.
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(m.height) + static_cast<size_t>(y);
            if (m.at(x, y)) input.moduleBits[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    out = VorlixFuzz::ModuleInput::make(input);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    const fs::path root = argv[1];
    // Directories that already exist are no error, so the tool can run again over the same OUT.
    for (const char* t : {"frame", "modules", "photo"}) fs::create_directories(root / t);

    int written = 0;
    int failed = 0;
    auto put = [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
        if (writeFile(path, bytes)) ++written; else ++failed;
    };
    // Advances only for symbols that zint encoded, so a refused one does not use up a step of the
    // variations below.
    int index = 0;
    for (const Symbol& s : kSymbols) {
        const ModuleMatrix m = encode(s);
        if (m.empty()) {
            // Counts once, although three files are lost with the symbol.
            ++failed;
            continue;
        }
        const bool fullRange = s.sizeOption > 4;

        std::vector<uint8_t> modules;
        if (modulesSeed(m, fullRange, modules)) put(root / "modules" / s.name, modules);
        else {
            std::fprintf(stderr, "mode ring of %s not read\n", s.name);
            ++failed;
        }

        RenderOptions o;
        o.width = 240;
        o.height = 180;
        // Large symbols get smaller modules to stay inside the frame: 49 modules at 4.0 would span
        // 196 pixels, more than the 180 rows, while at 3.0 they span 147.
        o.moduleSize = m.width > 40 ? 3.0 : 4.0;
        // Index 0 is upright, sharp and free of noise. Index 3, for example, is turned by 51
        // degrees and blurred but has no noise, because 3 is odd and divisible by 3.
        o.angleDeg = 17.0 * index;
        o.blurSigma = index % 2 ? 0.7 : 0.0;
        o.noiseSigma = index % 3 ? 4.0 : 0.0;
        o.seed = static_cast<uint32_t>(index + 1);
        put(root / "frame" / s.name, VorlixFuzz::FrameInput::make(o.width, o.height, vorlix_test::renderFrame(m, o)));

        // Keeps the frame's angle, blur, noise and seed; only size, position and scale are
        // replaced. At 2.0 a 15-module symbol takes 30 of the 32 pixels, and a 19-module one is
        // already wider than the image.
        RenderOptions p = o;
        p.width = 32;
        p.height = 32;
        p.offsetX = 0.0;
        p.offsetY = 0.0;
        p.moduleSize = 2.0;
        const std::vector<uint8_t> gray = vorlix_test::renderFrame(m, p);
        const auto format = static_cast<VorlixFuzz::PhotoInput::Format>(index % 3);
        const int bpp = VorlixFuzz::PhotoInput::bytesPerPixel(format);
        std::vector<uint8_t> bytes;
        // Each gray value is repeated for the pixel's channels. A fourth byte, where the format
        // has one, is 255 instead, so a four-byte format turns gray 90 into 90, 90, 90, 255.
        for (uint8_t g : gray)
            for (int c = 0; c < bpp; ++c) bytes.push_back(c == 3 ? 255 : g);
        put(root / "photo" / s.name, VorlixFuzz::PhotoInput::make(p.width, p.height, format, bytes));
        ++index;
    }
    // The blank seeds pass an empty pixel list and need no symbol, so they are attempted even if
    // zint refused the whole table.
    put(root / "frame" / "blank", VorlixFuzz::FrameInput::make(64, 48, {}));
    put(root / "photo" / "blank", VorlixFuzz::PhotoInput::make(32, 32, VorlixFuzz::PhotoInput::Rgb, {}));
    std::printf("%d seeds written to %s\n", written, root.c_str());
    return failed == 0 ? 0 : 1;
}
