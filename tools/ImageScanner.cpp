// SPDX-License-Identifier: Apache-2.0
#include "tools/ImageScanner.h"

#include <exception>
#include <memory>

#include "core/barcode/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"

namespace VorlixScan {

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;
using AztecCore::Image::RGBBuf;

bool ImageScanner::scan(const ImageFile& image, bool photo, std::vector<unsigned char>& message,
                        std::string& status, std::string& reason, bool standard) {
    try {
        auto processor = std::make_unique<ImageProcessor>();
        processor->setVerification(standard ? AztecCore::Barcode::VerificationPolicy::Standard
                                            : AztecCore::Barcode::VerificationPolicy::Strict);
        int result = 0;
        if (image.channels == 1 && !photo) {
            GrayBuf gray(image.pixels, image.width, image.height);
            result = processor->readAztecCamera(&gray, status);
        } else {
            // the colour path converts with the library's own luma weights
            std::vector<unsigned char> rgb;
            const std::vector<unsigned char>* source = &image.pixels;
            if (image.channels == 1) {
                rgb.reserve(image.pixels.size() * 3);
                for (unsigned char v : image.pixels) rgb.insert(rgb.end(), {v, v, v});
                source = &rgb;
            }
            RGBBuf colour;
            colour.fromWriteableBitmapRGB(*source, image.width, image.height);
            result = photo ? processor->readAztecPhoto(&colour, status)
                           : processor->readAztecCamera(&colour, status);
        }
        if (result == 2) {
            message = processor->getMessage();
            return true;
        }
        reason = result == 1 ? "symbol found, data not readable" : "no readable symbol";
    } catch (const std::exception& e) {
        reason = std::string("recognition failed: ") + e.what();
    }
    return false;
}

}  // namespace VorlixScan
