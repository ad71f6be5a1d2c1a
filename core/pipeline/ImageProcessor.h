// SPDX-License-Identifier: Apache-2.0
// One recognition attempt on one frame: drives the engine through the
// bullseye stage and the data stage, writes a status text and keeps the
// decoded message. Result codes: 0 no symbol read, 1 mode message read but
// no data, 2 data read.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/pipeline/FrameState.h"
#include "core/locate/RuneSearch.h"
#include "core/decoder/VerificationPolicy.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Image {
class RGBBuf;
}
namespace Barcode {

class BarCodeFinder;

class ImageProcessor {
public:
    ImageProcessor();
    ~ImageProcessor();
    ImageProcessor(const ImageProcessor&) = delete;
    ImageProcessor& operator=(const ImageProcessor&) = delete;

    // Exceptions. Every call may raise std::bad_alloc when memory runs out.
    // The colour calls raise std::invalid_argument for a null image, or
    // one of more than 2^31 - 1 pixels (the sizes in its text); the gray
    // call takes a null image as an empty one. The gray camera call lets
    // the stages' exceptions pass (all std::exception: std::out_of_range,
    // std::invalid_argument, the Reed-Solomon exceptions, a bare
    // std::exception for a mode message that does not decode); the reader
    // facade turns them into an empty result.

    // Gray camera frame (borrowed).
    int readAztecCamera(Image::GrayBuf* image, std::string& status);
    // Colour camera frame (borrowed): gray conversion, then the gray path.
    int readAztecCamera(Image::RGBBuf* image, std::string& status);
    // Whole photograph (borrowed): candidate search and enlarged crops,
    // within a budget of enlarged pixels per call.
    int readAztecPhoto(Image::RGBBuf* image, std::string& status);
    // New message bytes (caller deletes) or nullptr; `found` tells whether a
    // bullseye was seen. The image is borrowed; so is `failed` (may be null),
    // the corrections that failed before on the same photograph. `symbol`,
    // when given, receives the record of the symbol found. A strict read here
    // is judged as a photograph's first new word.
    std::vector<unsigned char>* readAztecSymbol(Image::GrayBuf* image, bool& found,
                                                FailedDataReads* failed = nullptr, BarCode* symbol = nullptr);

    std::vector<unsigned char> getMessage() const { return message; }
    std::string getMessageString() const { return std::string(message.begin(), message.end()); }

    // The record of the symbol the latest gray camera read looked at (its
    // last attempt), and the module grid [x][y] its data was read from
    // (empty when no data was read). For results that tell more than the
    // message.
    const BarCode& getRecord() const { return symbolRecord; }
    const std::vector<std::vector<bool>>& getModules() const { return symbolModules; }
    // Whether that data was read as a reader-initialisation symbol (the
    // record's data codeword count is then the one without the flag).
    bool readReaderInit() const { return symbolReaderInit; }
    // What the latest gray camera read read (null when it read no data): the
    // symbol, its module matrix, its data bits and the pass that read it.
    const Reading* getReading() const { return lastReading ? &*lastReading : nullptr; }

    // The rune search on a gray camera frame (borrowed), for where
    // readAztecCamera read nothing (RuneFrame.h). Exceptions of the stages
    // pass through.
    RuneReading readAztecRune(Image::GrayBuf* image);

    // Whether a symbol whose data does not read is read once more as a
    // reader-initialisation symbol. Off for recognize and recognizeRawData.
    void setReaderInitPass(bool on) { switches.readerInitPass = on; }

    // Whether the search passes beyond the first may run where it reads nothing.
    void setSecondPass(bool on) { switches.secondPass = on; }
    // Whether the light passes (light on dark, no quiet zone) may run after
    // the other passes beyond the first, where those read nothing.
    void setLightPasses(bool on) { switches.lightPasses = on; }
    // Whether the dotted pass (thermal print) may run last, where nothing read.
    void setDottedPass(bool on) { switches.dottedPass = on; }
    // Whether, with the light passes, the local-threshold pass (shadows,
    // highlights, faint symbols) may run last.
    void setLocalThresholds(bool on) { switches.localThresholds = on; }
    // Whether the small-module pass (2-3 px modules near the centre) may run
    // last, where nothing read.
    void setSmallModulePass(bool on) { switches.smallModulePass = on; }
    // Which decodes count as read (VerificationPolicy.h): standard, as
    // recognize and recognizeRawData read, unless set otherwise.
    void setVerification(VerificationPolicy policy) { verification = policy; }
    VerificationPolicy getVerification() const { return verification; }

private:
    std::string _aztecInfo(const BarCode& record);
    std::string _subtype2string(const AztecSubtype& s);
    std::string _rot2string(const Rotation& r);
    std::string _mirror2string(bool mirrored);
    void _scaleSearch(std::unique_ptr<Image::GrayBuf> crop, std::string& note, int& readCount, bool& sawBullseye,
                      long long& pixelBudget, FailedDataReads* failed, PhotoDataReads& words);
    // readAztecSymbol within a photograph whose strict reads `words` counts.
    std::vector<unsigned char>* _readSymbol(Image::GrayBuf* image, bool& found, FailedDataReads* failed,
                                            BarCode* symbol, PhotoDataReads& words);

    int maxSide = 4000;
    std::unique_ptr<BarCodeFinder> finder;
    std::unique_ptr<BarCodeReader> engine;
    std::unique_ptr<Image::GrayBuf> workGray;
    std::unique_ptr<Image::GrayBuf> colourGray;  // the colour camera frame in gray
    std::vector<unsigned char> message;
    BarCode symbolRecord;
    std::vector<std::vector<bool>> symbolModules;
    bool symbolReaderInit = false;
    std::optional<Reading> lastReading;
    PassSwitches switches;
    VerificationPolicy verification = VerificationPolicy::Standard;
};

}  // namespace Barcode
}  // namespace AztecCore
