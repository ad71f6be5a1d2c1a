// SPDX-License-Identifier: Apache-2.0
// The read entry point: the camera search of recognize, then the decoder's
// findings on the module grid the message was read from.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/barcode/ImageProcessor.h"
#include "core/barcode/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/text/CharacterSets.h"
#include "reader/FrameRead.h"
#include "reader/ResultAssembly.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {
namespace {

// The message bytes alone, without their content read: ISO 8859-1 text,
// not exact, no ECI, structured append or FNC1 interpreted, no corners.
ReadResult bytesOnly(const std::vector<unsigned char>& bytes, const AztecCore::Barcode::BarCode& record) {
    AztecCore::Barcode::ModuleDecoding d;
    d.failure = AztecCore::Barcode::ModuleFailure::None;
    AztecCore::Barcode::describeSymbol(record, d);
    ReadResult r = resultOf(d);
    r.bytes = bytes;
    r.text.clear();
    for (unsigned char b : bytes) AztecCore::Text::appendCodePoint(b, r.text);
    r.textExact = false;
    r.symbologyIdentifier = "]z0";
    return r;
}

// Where the camera search read nothing: a rune, or nothing found.
ReadResult readRuneFrame(AztecCore::Barcode::ImageProcessor& processor, AztecCore::Image::GrayBuf& image) {
    AztecCore::Barcode::RuneReading rune;
    try {
        rune = processor.readAztecRune(&image);
    } catch (const std::exception&) {
        return {};
    }
    if (!rune.found) return {};
    AztecCore::Barcode::ModuleDecoding d;
    d.failure = AztecCore::Barcode::ModuleFailure::None;
    d.rune = true;
    d.runeValue = rune.value;
    d.subtype = AztecCore::Barcode::AztecCompact;
    d.size = 11;
    d.rotation = rune.record.rotation;
    d.mirrored = rune.record.mirrored;
    ReadResult r = resultOf(d);
    r.cornersKnown = runeCorners(rune.record, r.corners);
    return r;
}

// The camera search under `verification`, then the decoder's findings.
ReadResult readGrayWith(AztecCore::Image::GrayBuf& image, Verification verification) {
    using namespace AztecCore::Barcode;
    auto processor = std::make_unique<ImageProcessor>();
    processor->setReaderInitPass(true);
    processor->setVerification(verification == Verification::Strict ? VerificationPolicy::Strict
                                                                     : VerificationPolicy::Standard);
    std::string status;
    int code = 0;
    try {
        code = processor->readAztecCamera(&image, status);
    } catch (const std::exception&) {
        return {};
    }
    const BarCode& record = processor->getRecord();
    ModuleDecoding d;
    if (code == 2 && processor->getModules().empty()) {
        // read by a pass that keeps no module grid (the light passes read a
        // crop of their own): the message bytes as recognize gives them
        return bytesOnly(processor->getMessage(), record);
    }
    if (code == 2) {
        std::vector<std::vector<bool>> columns = processor->getModules();
        std::vector<std::vector<bool>*> grid;
        for (auto& column : columns) grid.push_back(&column);
        decodeModuleGrid(record, grid, d);
        d.readerInit = processor->readReaderInit();
        // the same grid and record read the same message; anything else
        // would be a fault, and no message is better than another one
        if (!d.ok() || d.bytes != processor->getMessage()) return {};
    } else if (code == 1) {
        d.failure = ModuleFailure::Correction;
        describeSymbol(record, d);
    } else {
        return readRuneFrame(*processor, image);
    }
    ReadResult r = resultOf(d);
    r.cornersKnown = code == 2 && symbolCorners(record, r.corners);
    return r;
}

}  // namespace

ReadResult ZelBarcodeReader::read(const ImageView& view) { return read(view, ReadOptions()); }

ReadResult ZelBarcodeReader::read(const ImageView& view, const ReadOptions& options) {
    if (!view.valid())
        throw std::invalid_argument("read: a frame of " + std::to_string(view.width) + " x " +
                                    std::to_string(view.height) + " with rows " + std::to_string(view.rowStride) +
                                    " bytes apart does not fit " + std::to_string(view.size) + " bytes");
    AztecCore::Image::GrayBuf image(view.data, view.width, view.height, view.rowStride);
    return readGray(image, options);
}

ReadResult readGray(AztecCore::Image::GrayBuf& image, const ReadOptions& options) {
    ReadResult r = readGrayWith(image, options.verification);
    r.verification = options.verification;
    return r;
}

}  // namespace ZELBarcodeReader
