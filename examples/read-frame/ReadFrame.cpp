// SPDX-License-Identifier: Apache-2.0
// read-frame FILE.png: prints the message of the Aztec Code symbol nearest the
// centre of a PNG image, or exits 1 when there is none. The image is read as
// gray, one byte per pixel, as a camera's luminance plane would be.
#include <png.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <vorlix/ZelBarcodeReader.h>
#include <vorlix/version.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: read-frame FILE.png\n";
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::cerr << "read-frame: " << argv[1] << ": " << image.message << "\n";
        return 2;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> frame(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.data(), 0, nullptr)) {
        std::cerr << "read-frame: " << argv[1] << ": " << image.message << "\n";
        return 2;
    }

    std::cerr << "vorlix " << VORLIX_VERSION_STRING << "\n";
    auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    const std::string text =
        reader->recognize(frame, static_cast<int>(image.width), static_cast<int>(image.height));
    if (text.empty()) return 1;
    std::cout << text << "\n";
    return 0;
}
