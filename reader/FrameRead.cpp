// SPDX-License-Identifier: Apache-2.0
// The read entry point: the camera search of recognize, and the result from
// the reading it hands on (the content from the data bits its pass corrected).
#include <exception>
#include <memory>
#include <string>

#include "core/barcode/ImageProcessor.h"
#include "core/barcode/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/text/CharacterSets.h"
#include "reader/FrameRead.h"
#include "reader/ResultAssembly.h"
#include "reader/ViewImages.h"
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

// The camera search under `verification`, then the result from its reading.
ReadResult readGrayWith(AztecCore::Image::GrayBuf& image, Verification verification,
                        AztecCore::Barcode::BarCode* recordOut) {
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
    if (recordOut) *recordOut = record;
    ModuleDecoding d;
    const Reading* reading = processor->getReading();
    if (code == 2 && (!reading || reading->record.readBits.empty())) {
        // A read that hands on no data bits (some reads of large symbols,
        // not yet traced): its module grid decoded again, and where it keeps
        // none, the message bytes as recognize gives them.
        if (processor->getModules().empty()) return bytesOnly(processor->getMessage(), record);
        std::vector<std::vector<bool>> columns = processor->getModules();
        std::vector<std::vector<bool>*> grid;
        for (auto& column : columns) grid.push_back(&column);
        decodeModuleGrid(record, grid, d);
        d.readerInit = processor->readReaderInit();
        // the same grid and record read the same message; anything else
        // would be a fault, and no message is better than another one
        if (!d.ok() || d.bytes != processor->getMessage()) return {};
    } else if (code == 2) {
        // the content from the data bits the pass corrected: nothing is decoded twice
        describeSymbol(reading->record, d);
        d.failure = ModuleFailure::None;
        d.bytes = reading->bytes;
        d.dataBits = reading->record.readBits;
        d.correctedCodewords = reading->record.readCorrections;
        d.readerInit = reading->readerInit;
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
    if (!checkView(view, "read")) return {};
    return readGray(*grayOf(view), options);
}

ReadResult readGray(AztecCore::Image::GrayBuf& image, const ReadOptions& options,
                    AztecCore::Barcode::BarCode* recordOut) {
    ReadResult r = readGrayWith(image, options.verification, recordOut);
    r.verification = options.verification;
    return r;
}

}  // namespace ZELBarcodeReader
