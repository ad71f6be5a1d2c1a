// SPDX-License-Identifier: Apache-2.0
// Image files as scanners, cameras and phones write them (JPEG, PNG, WebP,
// HEIC/AVIF, PGM/PPM, BMP, ...), decoded to gray or RGB pixels.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace VorlixScan {

struct ImageFile {
    int width = 0;
    int height = 0;
    int channels = 0;                 // 1 gray or 3 red, green, blue
    std::vector<unsigned char> pixels;  // row-major, `channels` bytes per pixel
    // What the decoder said about damaged data it read past; the pixels are
    // its best reading.
    std::vector<std::string> warnings;

    // Reads the whole stream and decodes it; false with a one-line reason.
    static bool load(std::istream& in, ImageFile& image, std::string& reason);
};

}  // namespace VorlixScan
