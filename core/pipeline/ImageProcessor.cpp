// SPDX-License-Identifier: Apache-2.0
#include "core/pipeline/ImageProcessor.h"

#include <optional>

#include "core/locate/BarCodeFinder.h"
#include "core/pipeline/CameraPasses.h"
#include "core/locate/CandidateList.h"
#include "core/pipeline/FrameState.h"
#include "core/pipeline/RuneFrame.h"

namespace AztecCore {
namespace Barcode {
// Drives the camera passes over one gray frame in table order until one yields a reading, then
// turns the outcome into a result code, a status text and the members the getters expose. The
// candidate list found on the frame supplies the record the frame state starts from, and that
// state is handed to each pass that runs. The helpers at the end render a record as the bracketed
// part of the status.
ImageProcessor::ImageProcessor()
    : finder(std::make_unique<BarCodeFinder>()),
      engine(std::make_unique<BarCodeReader>()),
      workGray(std::make_unique<Image::GrayBuf>()),
      colourGray(std::make_unique<Image::GrayBuf>()) {}

ImageProcessor::~ImageProcessor() = default;

int ImageProcessor::readAztecCamera(Image::GrayBuf* image, std::string& status) {
    // Cleared before any stage can throw, so an exception leaves no message, modules or reading of
    // an earlier frame; symbolRecord changes only after the passes have ended.
    message.clear();
    symbolModules.clear();
    lastReading.reset();
    symbolReaderInit = false;
    // A new engine for each frame, so that nothing of an earlier frame
    // remains; it takes over the last one's large buffers. It reads the
    // caller's frame in place and lets go of it however the call ends.
    auto fresh = std::make_unique<BarCodeReader>();
    // Must precede the move, which destroys the engine the buffers come from.
    fresh->adoptBuffers(*engine);
    engine = std::move(fresh);
    engine->borrowGray(image);
    // Declared before candidates and frame, hence destroyed after them: the image is let go only
    // once both are gone.
    struct Release {
        BarCodeReader& e;
        ~Release() { e.releaseGray(); }
    } release{*engine};
    CandidateList candidates(engine->findBarcodeSimple());
    FrameState frame(*engine, *candidates.first(), switches);
    frame.verification = verification;
    // each pass runs only where those before it read no data
    std::optional<Reading> reading;
    std::size_t count = 0;
    const CameraPass* passes = cameraPasses(count);
    for (std::size_t k = 0; k < count && !reading; ++k) {
        if (!passes[k].enabled(switches)) continue;
        frame.startPass(passes[k].budget);
        reading = passes[k].read(frame);
        if (!reading) continue;
        reading->pass = passes[k].name;
        frame.completeReading(*reading);
    }
    symbolReaderInit = reading && reading->readerInit;
    const BarCode& record = reading ? reading->record : frame.record;
    symbolRecord = record;
    if (reading) {
        // the corrections of the read the reading carries, not of whatever decoded last
        status = std::string(reading->inverted ? "Read inverted data " : "Read data ") + _aztecInfo(record) +
                 "\n #err=" + std::to_string(reading->record.readCorrections);
        message = reading->bytes;
        symbolModules = reading->modules;
        // Moved last, because record refers into reading and the status is built from it.
        lastReading = std::move(reading);
        return 2;
    }
    if (frame.found) {
        status = "Detected barcode area " + _aztecInfo(record);
        return 1;
    }
    status = "Aztec code detected. The image quality does not allow for reading the data. " + _aztecInfo(record);
    return 0;
}

// The result travels only in the return value; the message and record of the last camera read
// stay.
RuneReading ImageProcessor::readAztecRune(Image::GrayBuf* image) {
    engine->setGray(image);
    return readFrameRune(*engine);
}

std::string ImageProcessor::_aztecInfo(const BarCode& record) {
    const BarCode* r = &record;
    // Avoids dividing by zero while no layer count is set. One compact layer with 10 data
    // codewords has 17 in all, 6 bits each: D is 60 and ECC is 7 * 100 / 17 = 41.
    const int divisor = r->C_w() > 0 ? r->C_w() : 1;
    return "(" + _subtype2string(r->subtype) + " " + _rot2string(r->rotation) +
           _mirror2string(r->mirrored) + " L: " + std::to_string(r->getL()) +
           " D: " + std::to_string(r->dataCodewords * r->B()) +
           " ECC: " + std::to_string(r->K() * 100 / divisor) + "%)";
}

std::string ImageProcessor::_subtype2string(const AztecSubtype& s) {
    switch (s) {
        case AztecCompact: return "C";
        case AztecFullrange: return "F";
        default: return "?";
    }
}

std::string ImageProcessor::_rot2string(const Rotation& r) {
    switch (static_cast<int>(r)) {
        case 0: return "0'";
        case 1: return "90'";
        case 2: return "180'";
        case 3: return "270'";
        default: return "?'";
    }
}

// Follows the rotation without a space, as in 90'M.
std::string ImageProcessor::_mirror2string(bool mirrored) { return mirrored ? "M" : ""; }

}  // namespace Barcode
}  // namespace AztecCore
