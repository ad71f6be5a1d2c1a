// SPDX-License-Identifier: Apache-2.0
// One whole-reader round trip: libzint encodes a payload, the renderer draws
// it into a camera frame, the public reader reads it back. Shared by the
// round-trip tests and the sweep tool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace roundtrip {

struct Case {
    int sizeOption = 1;  // zint: 1-4 compact layers, 5-36 full-range layers 1-32
    int width = 640, height = 480;
    double moduleSize = 5;
    double angle = 0;
    bool mirrored = false;
    double tiltX = 0, tiltY = 0;
    double blur = 0, noise = 0;
    double offsetX = 0, offsetY = 0;
    uint32_t seed = 1;
};

struct Outcome {
    bool encoded = false;   // zint made the symbol
    bool text = false;      // recognize() gave the payload
    bool raw = false;       // recognizeRawData() gave the payload
    bool read() const { return text && raw; }
};

// Both entry points of a new reader read `payload` from the gray frame.
inline void expectReadByBothEntryPoints(const std::vector<unsigned char>& pixels, int width, int height,
                                        const std::string& payload, const std::string& what) {
    const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    EXPECT_EQ(reader->recognizeRawData(pixels, width, height), std::vector<unsigned char>(payload.begin(), payload.end()))
        << "recognizeRawData: " << what;
    EXPECT_EQ(reader->recognize(pixels, width, height), payload) << "recognize: " << what;
}

inline bool isCompact(int sizeOption) { return sizeOption <= 4; }

// Side of the symbol in modules for a zint size option.
inline int symbolSide(int sizeOption) {
    using AztecCore::Barcode::BarCode;
    return isCompact(sizeOption) ? BarCode::ssCompact[sizeOption] : BarCode::ssFull[sizeOption - 4];
}

// Random bytes filling roughly a third of the symbol's data capacity, so zint
// keeps the requested size with its default error correction.
inline std::string payloadFor(int sizeOption, std::mt19937& rng) {
    using AztecCore::Barcode::BarCode;
    const bool compact = isCompact(sizeOption);
    const int L = compact ? sizeOption : sizeOption - 4;
    const int bits = compact ? BarCode::cwCountCompact[L] * BarCode::cwBitsCompact[L]
                             : BarCode::cwCountFull[L] * BarCode::cwBitsFull[L];
    const int length = std::max(1, bits / 8 / 3);
    std::string s;
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(rng() & 0xff));
    return s;
}

struct Frame {
    bool encoded = false;
    std::string payload;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
};

// Encodes and renders one case (zint may need a shorter payload than planned).
inline Frame render(const Case& c) {
    std::mt19937 rng(c.seed);
    Frame f;
    f.payload = payloadFor(c.sizeOption, rng);
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(f.payload, c.sizeOption);
    while (m.empty() && f.payload.size() > 1) {
        f.payload.resize(f.payload.size() / 2);
        m = vorlix_test::encodeAztec(f.payload, c.sizeOption);
    }
    if (m.empty()) return f;
    f.encoded = true;
    if (c.mirrored) m = vorlix_test::mirrorColumns(m);
    vorlix_test::RenderOptions o;
    o.width = c.width;
    o.height = c.height;
    o.moduleSize = c.moduleSize;
    o.angleDeg = c.angle;
    o.tiltX = c.tiltX;
    o.tiltY = c.tiltY;
    o.blurSigma = c.blur;
    o.noiseSigma = c.noise;
    o.offsetX = c.offsetX;
    o.offsetY = c.offsetY;
    o.seed = c.seed;
    const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
    f.pixels.assign(pixels.begin(), pixels.end());
    f.width = c.width;
    f.height = c.height;
    return f;
}

// Encodes, renders and reads one case; `payload` receives what was encoded.
inline Outcome run(const Case& c, std::string* payloadOut = nullptr) {
    const Frame f = render(c);
    if (payloadOut) *payloadOut = f.payload;
    Outcome out;
    if (!f.encoded) return out;
    out.encoded = true;
    const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    const std::vector<unsigned char> raw = reader->recognizeRawData(f.pixels, c.width, c.height);
    out.raw = raw == std::vector<unsigned char>(f.payload.begin(), f.payload.end());
    out.text = reader->recognize(f.pixels, c.width, c.height) == f.payload;
    return out;
}

inline std::string describe(const Case& c) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "SEED=%u size option %d (%s %d layers), %dx%d, %.1f px, %.0f deg%s, tilt %.1f/%.1f, "
                  "blur %.2f, noise %.1f, offset %.0f/%.0f",
                  static_cast<unsigned>(c.seed), c.sizeOption, isCompact(c.sizeOption) ? "compact" : "full-range",
                  isCompact(c.sizeOption) ? c.sizeOption : c.sizeOption - 4, c.width, c.height, c.moduleSize,
                  c.angle, c.mirrored ? " mirrored" : "", c.tiltX, c.tiltY, c.blur, c.noise, c.offsetX,
                  c.offsetY);
    return text;
}

}  // namespace roundtrip
