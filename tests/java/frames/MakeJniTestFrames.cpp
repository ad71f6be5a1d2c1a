// SPDX-License-Identifier: Apache-2.0
// Writes the gray frames the Java tests read: for each case NAME, NAME.pgm
// (a full-range libzint Aztec symbol rendered at the frame centre) and NAME.bin (the
// payload bytes the symbol holds); several.pgm, three symbols side by
// side, with several.bin their payloads, one a line, left to right;
// corrected.pgm and low_checks.pgm (with their .bin) for the verification
// policies; and read-errors.txt, what C++'s read and readAll answer for
// sizes that do not fit their bytes.
// Usage: make_jni_test_frames OUTPUT_DIR
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "reader/ZelBarcodeReader.h"
#include "tests/support/CheckCodewordSymbol.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/SymbolSheet.h"
#include "tests/support/ZintSymbol.h"

namespace {

struct Case {
    const char* name;
    std::string payload;
    int eci = 0;  // an ECI designator before the payload bytes; 0 for none
};

// The Java test holds the text each case must read as; keep the names in
// step with its table.
std::vector<Case> cases() {
    return {
        {"text", "Hello, vorlix 123"},
        {"utf8", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80"},
        {"lone_e9", "caf\xE9"},
        {"truncated2", "A\xC3Z"},
        {"truncated3", "A\xE2\x82Z"},
        {"truncated4", "A\xF0\x9F\x98Z"},
        {"overlong2", "A\xC0\xAFZ"},
        {"overlong3", "A\xE0\x80\xAFZ"},
        {"overlong4", "A\xF0\x80\x80\xAFZ"},
        {"surrogate", "A\xED\xA0\x80Z"},
        {"above_max", "A\xF4\x90\x80\x80Z"},
        {"lead_f5", "A\xF5\x80\x80\x80Z"},
        {"continuation", "A\x80\xBFZ"},
        // for the read entry point: no ECI (ISO 8859-1), ECI 7 (ISO 8859-5), ECI 26 (UTF-8)
        {"latin1", "Gr\xFC\xDF" "e \xE9t\xE9", 0},
        {"eci7", "\xB6\xD8\xD7\xDD\xEC", 7},
        {"eci26", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80", 26},
    };
}

bool writeFile(const std::string& path, const void* data, size_t size, const std::string& header = "") {
    std::ofstream out(path, std::ios::binary);
    out << header;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// By default 640 x 480, upright, 5 px modules.
bool writeFrame(const std::string& dir, const char* name, const vorlix_test::ModuleMatrix& m,
                const std::string& payload, const vorlix_test::RenderOptions& options = {}) {
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, options);
    const std::string header =
        "P5\n" + std::to_string(options.width) + " " + std::to_string(options.height) + "\n255\n";
    return writeFile(dir + "/" + name + ".pgm", frame.data(), frame.size(), header) &&
           writeFile(dir + "/" + name + ".bin", payload.data(), payload.size());
}

// The frames of the verification policies:
//   corrected   three modules of the outer layer flipped, each in a codeword
//               of its own, in a symbol of 8-bit codewords at zint's level:
//               strict reads it with three corrections;
//   low_checks  a clean compact 2-layer symbol left 3 check codewords of 6
//               bits, made and drawn as the strict round trips do: too few
//               for strict on the camera, standard reads it.
bool writeVerificationFrames(const std::string& dir) {
    const std::string payload = "Hello, vorlix 123";
    vorlix_test::ModuleMatrix corrected = vorlix_test::encodeAztec(payload, 7);  // full-range, 3 layers
    if (corrected.empty()) return false;
    const int last = corrected.height - 1;
    for (int x : {1, 9, 19}) corrected.set(x, last, !corrected.at(x, last));
    std::string fewChecks;
    const vorlix_test::ModuleMatrix lowChecks = vorlix_test::withChecks(2, 3, fewChecks);
    if (lowChecks.empty()) return false;
    vorlix_test::RenderOptions sixPixels;
    sixPixels.moduleSize = 6;
    sixPixels.width = sixPixels.height = std::max(240, (lowChecks.width + 12) * 6);
    return writeFrame(dir, "corrected", corrected, payload) &&
           writeFrame(dir, "low_checks", lowChecks, fewChecks, sixPixels);
}

// One line per entry point and bad size: "ENTRY WIDTH HEIGHT STRIDE BYTES"
// and, after a tab, C++'s ReadError text, or "=nothing" where it reads
// nothing without an error. The bytes are zeros (no symbol) at a pointer
// that is never null, as a Java array's are.
bool writeReadErrors(const std::string& path) {
    struct Sizes {
        int width, height, rowStride, bytes;
    };
    const Sizes table[] = {
        {10, 10, 9, 100},                     // stride below the width
        {11, 10, 11, 100},                    // rows past the end
        {10, 10, 12, 115},                    // the last row ends past the bytes
        {1, 1, 1, 0},                         // no bytes
        {INT_MAX, 2, INT_MAX, 100},           // more pixels than an int counts
        {65536, 65536, 65536, 100},
        {0, 10, 10, 100},                     // no pixels: nothing read
        {-5, 10, 10, 100},
        {10, -1, 10, 100},
        {-1, -1, -1, 0},
    };
    const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    std::string lines;
    for (const Sizes& s : table) {
        const std::vector<unsigned char> bytes(static_cast<size_t>(s.bytes) + 1, 0);
        const auto view = ZELBarcodeReader::ImageView::gray(
            bytes.data(), static_cast<size_t>(s.bytes), ZELBarcodeReader::Width{s.width},
            ZELBarcodeReader::Height{s.height}, ZELBarcodeReader::RowStride{s.rowStride});
        for (const char* entry : {"read", "readAll"}) {
            std::string answer = "=nothing";
            try {
                const bool nothing = std::string(entry) == "read"
                                         ? reader->read(view).status == ZELBarcodeReader::ReadStatus::NothingFound
                                         : reader->readAll(view).empty();
                if (!nothing) {
                    std::cerr << entry << " read a symbol in a frame of zeros\n";
                    return false;
                }
            } catch (const ZELBarcodeReader::ReadError& e) {
                answer = e.what();
            }
            lines += std::string(entry) + " " + std::to_string(s.width) + " " + std::to_string(s.height) + " " +
                     std::to_string(s.rowStride) + " " + std::to_string(s.bytes) + "\t" + answer + "\n";
        }
    }
    return writeFile(path, lines.data(), lines.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_jni_test_frames OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Case& c : cases()) {
        // The smallest full-range symbol that holds the payload: these frames
        // test the binding, not the reader's reach on compact symbols.
        std::string error;
        vorlix_test::ModuleMatrix m;
        for (int size = 5; size <= 8 && m.empty(); ++size)
            m = c.eci > 0 ? vorlix_test::encodeAztecEci(c.payload, c.eci, size, &error)
                          : vorlix_test::encodeAztec(c.payload, size, 0, &error);
        if (m.empty()) {
            std::cerr << c.name << ": zint refused the payload: " << error << "\n";
            return 1;
        }
        if (!writeFrame(dir, c.name, m, c.payload)) {
            std::cerr << c.name << ": cannot write into " << dir << "\n";
            return 1;
        }
    }
    // for readAll: three compact symbols across a frame, the middle one light on dark
    std::vector<vorlix_test::PlacedSymbol> symbols(3);
    const char* const payloads[] = {"left ticket", "middle ticket", "right ticket"};
    std::string lines;
    for (int k = 0; k < 3; ++k) {
        symbols[k].payload = payloads[k];
        symbols[k].matrix = vorlix_test::encodeAztec(payloads[k], 3);
        symbols[k].moduleSize = 4;
        symbols[k].angleDeg = 20.0 * k;
        symbols[k].centreX = 120 + 200 * k;
        symbols[k].centreY = 240;
        symbols[k].lightOnDark = k == 1;
        lines += std::string(payloads[k]) + "\n";
    }
    const vorlix_test::SymbolSheet sheet = vorlix_test::renderSheet(640, 480, symbols);
    if (!writeFile(dir + "/several.pgm", sheet.pixels.data(), sheet.pixels.size(), "P5\n640 480\n255\n") ||
        !writeFile(dir + "/several.bin", lines.data(), lines.size())) {
        std::cerr << "several: cannot write into " << dir << "\n";
        return 1;
    }
    if (!writeVerificationFrames(dir)) {
        std::cerr << "corrected, low_checks: no such symbol from zint, or cannot write into " << dir << "\n";
        return 1;
    }
    if (!writeReadErrors(dir + "/read-errors.txt")) {
        std::cerr << "read-errors.txt: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
