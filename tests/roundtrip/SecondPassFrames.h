// Frames of the round-trip cases read by the image processor directly, with
// the second search pass switched on or off, so both readings of one frame
// can be compared. Shared by the second-pass tests and the second-pass sweep.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/barcode/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace roundtrip {

struct Frame {
    bool encoded = false;
    std::string payload;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
};

struct Reading {
    int result = 0;
    std::string status;
    std::vector<unsigned char> bytes;
};

// Encodes and renders a case as RoundTripCase's run() does.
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

// One camera-path reading of raw gray pixels.
inline Reading readPixels(const std::vector<unsigned char>& pixels, int width, int height,
                          bool secondPass) {
    AztecCore::Barcode::ImageProcessor processor;
    processor.setSecondPass(secondPass);
    AztecCore::Image::GrayBuf gray(pixels, width, height);
    Reading r;
    r.result = processor.readAztecCamera(&gray, r.status);
    r.bytes = processor.getMessage();
    return r;
}

inline Reading read(const Frame& f, bool secondPass) {
    return readPixels(f.pixels, f.width, f.height, secondPass);
}

inline bool readsPayload(const Frame& f, const Reading& r) {
    return f.encoded && r.result == 2 && r.bytes == std::vector<unsigned char>(f.payload.begin(), f.payload.end());
}

}  // namespace roundtrip
