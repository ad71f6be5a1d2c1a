// SPDX-License-Identifier: Apache-2.0
// Frames of the round-trip cases read by the image processor directly, with
// the second search pass switched on or off, so both readings of one frame
// can be compared. Shared by the second-pass tests and the second-pass sweep.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "tests/roundtrip/RoundTripCase.h"

namespace roundtrip {

struct Reading {
    int result = 0;
    std::string status;
    std::vector<unsigned char> bytes;
};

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
