// SPDX-License-Identifier: Apache-2.0
#include "tools/ImageScanner.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "core/pipeline/ImageProcessor.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"
#include "reader/ResultAssembly.h"
#include "reader/ZelBarcodeReader.h"

namespace VorlixScan {
namespace {

using namespace ZELBarcodeReader;

std::string reasonOf(const ReadResult& r) {
    return r.status == ReadStatus::NotReadable ? "symbol found, data not readable" : "no readable symbol";
}

// The status text that recognize's search (or the photograph search) writes.
std::string statusText(const ImageFile& image, bool photo, bool standard) {
    AztecCore::Barcode::ImageProcessor processor;
    processor.setVerification(standard ? AztecCore::Barcode::VerificationPolicy::Standard
                                       : AztecCore::Barcode::VerificationPolicy::Strict);
    std::string status;
    if (image.channels == 1 && !photo) {
        AztecCore::Image::GrayBuf gray(image.pixels, image.width, image.height);
        processor.readAztecCamera(&gray, status);
        return status;
    }
    std::vector<unsigned char> rgb;
    if (image.channels == 1) {
        rgb.reserve(image.pixels.size() * 3);
        for (unsigned char v : image.pixels) rgb.insert(rgb.end(), {v, v, v});
    }
    AztecCore::Image::RGBBuf colour;
    colour.fromWriteableBitmapRGB(image.channels == 1 ? rgb : image.pixels, image.width, image.height);
    if (photo)
        processor.readAztecPhoto(&colour, status);
    else
        processor.readAztecCamera(&colour, status);
    return status;
}

}  // namespace

FileScan ImageScanner::scan(const ImageFile& image, bool photo, bool withStatus, bool standard) {
    FileScan out;
    const ImageView view =
        ImageView::colour(image.channels == 1 ? PixelFormat::Gray : PixelFormat::Rgb, image.pixels.data(),
                          image.pixels.size(), Width{image.width}, Height{image.height});
    try {
        const auto reader = ZelBarcodeReader::create();
        ReadOptions options;
        if (standard) options.verification = Verification::Standard;
        std::vector<ReadResult> all = photo ? reader->readAllPhoto(view, options) : reader->readAll(view, options);
        if (photo) {
            // the photograph search's own read comes first, unless the whole-image search found it too
            const ReadResult whole = reader->readPhoto(view, options);
            const bool known = std::any_of(all.begin(), all.end(), [&](const ReadResult& r) {
                return r.status == ReadStatus::Read && r.bytes == whole.bytes;
            });
            if (whole.status == ReadStatus::Read && !known) all.insert(all.begin(), whole);
            if (all.empty()) all.push_back(whole);
        }
        out.results = combineStructuredAppend(all);
        if (out.results.empty()) out.results.push_back(ReadResult());
        if (withStatus) out.status = statusText(image, photo, standard);
    } catch (const std::exception& e) {
        out.results.assign(1, ReadResult());
        out.reason = std::string("recognition failed: ") + e.what();
        return out;
    }
    if (!anyRead(out)) out.reason = reasonOf(out.results.front());
    return out;
}

FileScan ImageScanner::scanModules(const ModuleGrid& grid) {
    FileScan out;
    const AztecCore::Barcode::ModuleDecoding decoded = AztecCore::Barcode::decodeModules(grid.columns);
    out.results.push_back(resultOf(decoded));
    if (!decoded.ok()) out.reason = decoded.reason;
    return out;
}

bool ImageScanner::anyRead(const FileScan& scan) {
    for (const ReadResult& r : scan.results)
        if (r.status == ReadStatus::Read) return true;
    return false;
}

}  // namespace VorlixScan
