// SPDX-License-Identifier: Apache-2.0
// read-frame FILE.png: prints the message of the Aztec Code symbol nearest the
// centre of a PNG image, or exits 1 when there is none. The image is read as
// gray, one byte per pixel, as a camera's luminance plane would be.
#include <png.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <vorlix/StructuredAppendCombiner.h>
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
    using namespace ZELBarcodeReader;
    auto reader = ZelBarcodeReader::create();
    const ReadResult r = reader->read(ImageView::gray(frame, Width{static_cast<int>(image.width)},
                                                      Height{static_cast<int>(image.height)}));
    if (r.status != ReadStatus::Read) return 1;
    // a part of a structured-append message would be joined by the combiner
    StructuredAppendCombiner parts;
    if (parts.add(r) == StructuredAppendCombiner::Added::Accepted && !parts.complete())
        std::cerr << "read-frame: part " << r.structuredAppend.index << " of " << r.structuredAppend.count << "\n";
    std::cout << r.text << "\n";
    return 0;
}
