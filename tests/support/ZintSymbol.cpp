// SPDX-License-Identifier: Apache-2.0
#include "tests/support/ZintSymbol.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace vorlix_test {
namespace {

// Lets unique_ptr release a symbol through ZBarcode_Delete, so the early returns after a failed
// encode free it too.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

ModuleMatrix matrixOf(const zint_symbol& sym) {
    ModuleMatrix m;
    m.width = sym.width;
    m.height = sym.rows;
    m.dark.assign(static_cast<size_t>(m.width) * m.height, 0);
    // zint packs a row eight modules to the byte, lowest bit first: module 10 is bit 2 of byte 1.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.set(x, y, (sym.encoded_data[y][x >> 3] >> (x & 7)) & 1);
    return m;
}

// Shared path of the plain encoders. `error` may be null and is written only on failure, so a
// caller's string keeps its old content after a success.
ModuleMatrix encodeWith(int symbology, const std::string& payload, int option1, int option2,
                        std::string* error, int inputMode = DATA_MODE, int eci = 0) {
    std::unique_ptr<zint_symbol, ZintDeleter> sym(ZBarcode_Create());
    ModuleMatrix m;
    if (!sym) {
        if (error) *error = "ZBarcode_Create failed";
        return m;
    }
    sym->symbology = symbology;
    sym->input_mode = inputMode;
    sym->eci = eci;
    sym->option_1 = option1;
    sym->option_2 = option2;
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(payload.data()),
                             static_cast<int>(payload.size()));
    // zint's codes below ZINT_ERROR_TOO_LONG are warnings that still leave a symbol, so only the
    // codes from there on count as refusal. The text is copied out because it lives in the symbol,
    // which is freed on return.
    if (rc >= ZINT_ERROR_TOO_LONG) {
        if (error) *error = sym->errtxt;
        return m;
    }
    return matrixOf(*sym);
}

}  // namespace

ModuleMatrix encodeAztec(const std::string& payload, int sizeOption, int eccLevel,
                         std::string* error) {
    // The order turns round here: the level is zint's option_1 and the size its option_2.
    return encodeWith(BARCODE_AZTEC, payload, eccLevel, sizeOption, error);
}

ModuleMatrix encodeAztecGs1(const std::string& gs1Text, int sizeOption, std::string* error) {
    return encodeWith(BARCODE_AZTEC, gs1Text, 0, sizeOption, error, GS1_MODE);
}

ModuleMatrix encodeAztecEci(const std::string& payload, int eci, int sizeOption,
                            std::string* error) {
    return encodeWith(BARCODE_AZTEC, payload, 0, sizeOption, error, DATA_MODE, eci);
}

namespace {

// The symbol encoded (null when zint refuses; the reason in `error`).
std::unique_ptr<zint_symbol, ZintDeleter> encodeSymbol(const AztecOptions& o, std::string* error,
                                                       float scale = 1, int whitespace = 0) {
    std::unique_ptr<zint_symbol, ZintDeleter> sym(ZBarcode_Create());
    if (!sym) {
        if (error) *error = "ZBarcode_Create failed";
        return nullptr;
    }
    // Scale and whitespace matter to the raster output only; matrixOf reads the modules
    // themselves.
    sym->scale = scale;
    sym->whitespace_width = whitespace;
    sym->whitespace_height = whitespace;
    int rc = 0;
    // Zero is a valid rune, hence the negative default for none. zint takes the value as decimal
    // digits, and the other options are ignored for a rune.
    if (o.runeValue >= 0) {
        sym->symbology = BARCODE_AZRUNE;
        const std::string digits = std::to_string(o.runeValue);
        rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(digits.data()),
                             static_cast<int>(digits.size()));
    } else {
        sym->symbology = BARCODE_AZTEC;
        // GS1 mode wins when both flags are set.
        sym->input_mode = (o.gs1 ? GS1_MODE : o.unicode ? UNICODE_MODE : DATA_MODE);
        sym->option_2 = o.sizeOption;
        if (o.readerInit) sym->output_options |= READER_INIT;
        if (o.structCount > 0) {
            sym->structapp.index = o.structIndex;
            sym->structapp.count = o.structCount;
            // A longer id is cut to what the field holds.
            std::strncpy(sym->structapp.id, o.structId.c_str(), sizeof sym->structapp.id - 1);
        }
        std::vector<zint_seg> segs;
        // The segments point into the strings of `o` without a copy, so `o` has to stay alive and
        // unchanged until the encode call returns. The cast is there because zint's field is not
        // const.
        for (const ZintSegment& s : o.segments)
            segs.push_back({reinterpret_cast<unsigned char*>(const_cast<char*>(s.data.data())),
                            static_cast<int>(s.data.size()), s.eci});
        rc = ZBarcode_Encode_Segs(sym.get(), segs.data(), static_cast<int>(segs.size()));
    }
    if (rc >= ZINT_ERROR_TOO_LONG) {
        if (error) *error = sym->errtxt;
        return nullptr;
    }
    return sym;
}

}  // namespace

ModuleMatrix encodeAztecWith(const AztecOptions& o, std::string* error) {
    const auto sym = encodeSymbol(o, error);
    // A refused symbol becomes an empty matrix, which callers test with empty().
    return sym ? matrixOf(*sym) : ModuleMatrix();
}

GrayImage zintImage(const AztecOptions& o, float scale, int whitespace, std::string* error) {
    GrayImage image;
    const auto sym = encodeSymbol(o, error, scale, whitespace);
    if (!sym) return image;
    // Draws the symbol unrotated into memory; the bitmap and its size exist only after this call.
    if (ZBarcode_Buffer(sym.get(), 0) >= ZINT_ERROR_TOO_LONG) {
        if (error) *error = sym->errtxt;
        return image;
    }
    image.width = sym->bitmap_width;
    image.height = sym->bitmap_height;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // The bitmap holds three bytes a pixel, so pixel k has its middle channel at 3k + 1, and one
    // channel is enough for gray.
    for (size_t k = 0; k < image.pixels.size(); ++k) image.pixels[k] = sym->bitmap[3 * k + 1];  // R = G = B
    return image;
}

bool writeZintPng(const AztecOptions& o, const std::string& path, float scale, int whitespace, std::string* error) {
    const auto sym = encodeSymbol(o, error, scale, whitespace);
    if (!sym) return false;
    // zint picks the output format from the file name's extension, so `path` should end in .png.
    std::strncpy(sym->outfile, path.c_str(), sizeof sym->outfile - 1);
    if (ZBarcode_Print(sym.get(), 0) >= ZINT_ERROR_TOO_LONG) {
        if (error) *error = sym->errtxt;
        return false;
    }
    return true;
}

ModuleMatrix encodeSymbology(int symbology, const std::string& payload, std::string* error) {
    return encodeWith(symbology, payload, 0, 0, error);
}

int symbologyQr() { return BARCODE_QRCODE; }
int symbologyDataMatrix() { return BARCODE_DATAMATRIX; }

ModuleMatrix rotateQuarter(const ModuleMatrix& m, int quarters) {
    ModuleMatrix r = m;
    // Brings any count, negative ones included, into 0 to 3: -1 becomes 3 clockwise turns, 5
    // becomes 1. Width and height swap on each turn, which keeps rectangular matrices right.
    for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
        ModuleMatrix t;
        t.width = r.height;
        t.height = r.width;
        t.dark.assign(r.dark.size(), 0);
        // clockwise: new (x, y) = old (y, H - 1 - x)
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) t.set(x, y, r.at(y, r.height - 1 - x));
        r = t;
    }
    return r;
}

ModuleMatrix mirrorColumns(const ModuleMatrix& m) {
    ModuleMatrix r = m;
    // Reads from `m` and writes to the copy; mirroring in place would read columns already
    // overwritten.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) r.set(x, y, m.at(m.width - 1 - x, y));
    return r;
}

}  // namespace vorlix_test
