// SPDX-License-Identifier: Apache-2.0
// vorlix-render: draws a libzint Aztec symbol into a synthetic camera frame
// (PNG or PGM), for samples, evaluation corpora and bug reports.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

// Turns command-line options and a payload into one image file: arguments are collected first,
// then the payload is encoded to a module matrix, optionally mirrored, rendered to gray bytes and
// written as PGM or PNG. Nothing is encoded until an output name, a payload and a positive frame
// size are present. The exit code is 0 on success, 4 when encoding gives no symbol, and 1 for
// usage or write errors.
const char* const kUsage =
    "usage: vorlix-render [options] -o FILE.png|FILE.pgm PAYLOAD\n"
    "  --size N (zint size 1-36, 0 auto)  --ecc N (1-4)  --frame WxH\n"
    "  --module PX  --angle DEG  --tilt X,Y  --offset X,Y  --blur SIGMA  --noise SIGMA\n"
    "  --mirror  --seed N\n";

// Splits at the first sep, so "640x480" with 'x' gives 640 and 480. Without a separator it returns
// false and leaves a and b as they were; atof turns text that is no number into 0.
bool parsePair(const std::string& s, char sep, double& a, double& b) {
    const size_t p = s.find(sep);
    if (p == std::string::npos) return false;
    a = std::atof(s.substr(0, p).c_str());
    b = std::atof(s.substr(p + 1).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    vorlix_test::RenderOptions o;
    int size = 0, ecc = 0;
    bool mirror = false;
    std::string out, payload;
    bool havePayload = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the option's value, so the loop does not see that value as an argument of
        // its own. An option at the very end, with no value after it, ends the program with the
        // usage text.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << kUsage;
                std::exit(1);
            }
            return argv[++i];
        };
        double x = 0, y = 0;
        if (a == "--size") size = std::atoi(next().c_str());
        else if (a == "--ecc") ecc = std::atoi(next().c_str());
        else if (a == "--frame" && parsePair(next(), 'x', x, y)) { o.width = static_cast<int>(x); o.height = static_cast<int>(y); }
        else if (a == "--module") o.moduleSize = std::atof(next().c_str());
        else if (a == "--angle") o.angleDeg = std::atof(next().c_str());
        else if (a == "--tilt" && parsePair(next(), ',', x, y)) { o.tiltX = x; o.tiltY = y; }
        else if (a == "--offset" && parsePair(next(), ',', x, y)) { o.offsetX = x; o.offsetY = y; }
        else if (a == "--blur") o.blurSigma = std::atof(next().c_str());
        else if (a == "--noise") o.noiseSigma = std::atof(next().c_str());
        else if (a == "--seed") o.seed = static_cast<uint32_t>(std::atol(next().c_str()));
        else if (a == "--mirror") mirror = true;
        else if (a == "-o") out = next();
        else if (!havePayload) { payload = a; havePayload = true; }
        else { std::cerr << kUsage; return 1; }
    }
    // havePayload is tested instead of payload.empty(), so an empty string given as an argument
    // still counts as a payload.
    if (out.empty() || !havePayload || o.width <= 0 || o.height <= 0) {
        std::cerr << kUsage;
        return 1;
    }
    std::string error;
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, size, ecc, &error);
    if (m.empty()) {
        std::cerr << "vorlix-render: zint: " << error << "\n";
        return 4;
    }
    // Mirrors the modules before rendering, so angle, tilt and offset apply to the symbol already
    // mirrored.
    if (mirror) m = vorlix_test::mirrorColumns(m);
    const std::vector<uint8_t> frame = vorlix_test::renderFrame(m, o);
    bool ok;
    // The ending is matched exactly, in lower case and after at least one other character; every
    // other name gets PNG data.
    if (out.size() > 4 && out.substr(out.size() - 4) == ".pgm") {
        FILE* f = std::fopen(out.c_str(), "wb");
        ok = f && std::fprintf(f, "P5\n%d %d\n255\n", o.width, o.height) > 0 &&
             std::fwrite(frame.data(), 1, frame.size(), f) == frame.size();
        // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
        // write. It stands before ok in the condition so that the file is closed even after an
        // earlier error.
        if (f) ok = std::fclose(f) == 0 && ok;
    } else {
        // One channel of one byte per pixel makes the row stride equal to the width.
        ok = stbi_write_png(out.c_str(), o.width, o.height, 1, frame.data(), o.width) != 0;
    }
    if (!ok) {
        std::cerr << "vorlix-render: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
