// SPDX-License-Identifier: Apache-2.0
// The read entry point: the camera search of recognize, and the result from
// the reading it hands on (the content from the data bits its pass corrected).
#include <exception>
#include <memory>
#include <string>

#include "core/pipeline/ImageProcessor.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "reader/FrameRead.h"
#include "reader/ResultAssembly.h"
#include "reader/ViewImages.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {
namespace {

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
    if (reading) {
        // the content from the data bits the pass corrected: nothing is decoded twice
        describeSymbol(reading->record, d);
        d.failure = ModuleFailure::None;
        d.bytes = reading->bytes;
        d.dataBits = reading->record.readBits;
        d.correctedCodewords = reading->record.readCorrections;
        d.readerInit = reading->readerInit;
    } else if (code == 1) {  // a mode message read, its data not
        d.failure = ModuleFailure::Correction;
        describeSymbol(record, d);
    } else {
        return readRuneFrame(*processor, image);
    }
    ReadResult r = resultOf(d);
    r.cornersKnown = reading && symbolCorners(record, r.corners);
    if (reading) r.pass = reading->pass;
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
