// SPDX-License-Identifier: Apache-2.0
// The photograph entry point: the whole-image search of the engine.
#include <exception>
#include <memory>
#include <string>

#include "core/pipeline/ImageProcessor.h"
#include "core/text/CharacterSets.h"
#include "reader/ViewImages.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {

ReadResult ZelBarcodeReader::readPhoto(const ImageView& view) { return readPhoto(view, ReadOptions()); }

ReadResult ZelBarcodeReader::readPhoto(const ImageView& view, const ReadOptions& options) {
    if (!checkView(view, "readPhoto")) return {};
    const std::unique_ptr<AztecCore::Image::RGBBuf> colour = colourOf(view);
    auto processor = std::make_unique<AztecCore::Barcode::ImageProcessor>();
    processor->setVerification(options.verification == Verification::Strict
                                   ? AztecCore::Barcode::VerificationPolicy::Strict
                                   : AztecCore::Barcode::VerificationPolicy::Standard);
    std::string status;
    int code = 0;
    try {
        code = processor->readAztecPhoto(colour.get(), status);
    } catch (const std::exception&) {
        return {};
    }
    ReadResult r;
    r.verification = options.verification;
    if (code == 1) r.status = ReadStatus::NotReadable;
    if (code != 2) return r;
    // the search keeps the message bytes alone, not the data bits they came
    // from: no character set, structured append or FNC1 is known
    r.status = ReadStatus::Read;
    r.bytes = processor->getMessage();
    for (unsigned char b : r.bytes) AztecCore::Text::appendCodePoint(b, r.text);
    r.textExact = false;
    r.eciSegments.push_back({});
    r.symbologyIdentifier = "]z0";
    return r;
}

}  // namespace ZELBarcodeReader
