// SPDX-License-Identifier: Apache-2.0
// Colour photographs through the photo pipeline, in the three pixel formats
// of the loaders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/PhotoInput.h"

// Parses the input into a small photograph, loads it with the loader for its pixel format and
// passes the image to the photo reader. The parser sizes the byte buffer to the format and both
// sides, so each loader gets exactly the pixels it is told of. No exception is caught here, so one
// that escapes fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VorlixFuzz::PhotoInput;
    PhotoInput photo = PhotoInput::parse(data, size);
    AztecCore::Image::RGBBuf image;
    // The parser takes the format byte modulo 3, so one of these cases matches.
    switch (photo.format) {
        case PhotoInput::Rgb:
            image.fromWriteableBitmapRGB(photo.bytes, photo.width, photo.height);
            break;
        case PhotoInput::Bgra:
            image.fromWriteableBitmapBGRA(photo.bytes.data(), photo.bytes.size(), photo.width, photo.height);
            break;
        case PhotoInput::Gray:
            image.fromWriteableBitmap(&photo.bytes, photo.width, photo.height);
            break;
    }
    // This must also hold when a side is 0.
    VORLIX_FUZZ_CHECK(image.getWidth() == photo.width && image.getHeight() == photo.height,
                      "the loader changed the image size");

    AztecCore::Barcode::ImageProcessor processor;
    std::string status;
    const int result = processor.readAztecPhoto(&image, status);
    VORLIX_FUZZ_CHECK(result >= 0 && result <= 2, "result code outside 0 .. 2");
    VORLIX_FUZZ_CHECK(!status.empty(), "no status text");
    return 0;
}
