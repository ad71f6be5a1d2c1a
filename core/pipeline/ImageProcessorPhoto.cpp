// SPDX-License-Identifier: Apache-2.0
// Colour camera frames and whole photographs: gray conversion, candidate
// search over the whole image and enlarged re-reads of symbol crops.
#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/locate/BarCodeFinder.h"
#include "core/locate/CandidateList.h"
#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "core/math/Basic.h"
#include "core/passes/whole_frame/WholeFramePass.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr float kFirstScale = 4.0f;
constexpr float kScaleStep = 0.05f;
constexpr float kLastScale = 1.0f;
// enlarged modules beyond this many pixels have not been seen to read
constexpr double kLargestReadModule = 16.0;
// enlarged pixels one photograph may cost, about a third of a second of one core
constexpr long long kEnlargedPixelBudget = 24ll << 20;
// What the failed data reads of one crop's enlargements may cost, each the
// square of its check codewords (a failed Reed-Solomon decode costs about
// that): eight failed reads of the largest symbol. A symbol whose mode
// message reads over data that does not would otherwise be decoded at every
// scale; on the photographs seen, a crop that read at some scale had read at
// the first scale whose mode message read.
constexpr long long kFailedDecodeBudget = 8ll * 1656 * 1656;

// Photographs up to this size are searched for small modules anywhere
// (preview-frame sizes); in larger ones a symbol has larger modules, and the
// search over every row would cost more than the candidates' crops.
constexpr long long kWholeFrameSearchPixels = 1920ll * 1088;

// A symbol of small modules anywhere in the photograph, data within the
// verification margin as the camera passes beyond the first read it. Not
// under the strict policy: its rule is sized to the photograph path's own
// reads, and this search makes others.
std::unique_ptr<std::vector<unsigned char>> readSmallAnywhere(const Image::GrayBuf& gray, FailedDataReads* failed,
                                                              VerificationPolicy policy) {
    if (policy != VerificationPolicy::Standard) return nullptr;
    if (static_cast<long long>(gray.getWidth()) * gray.getHeight() > kWholeFrameSearchPixels) return nullptr;
    DecodeBudget budget(failed);
    BarCode symbol;
    return readSmallSymbolAnywhere(gray, symbol, &budget);
}

long long decodeCost(const BarCode& record) {
    const long long k = record.K() > 0 ? record.K() : 0;
    return k * k;
}

// The data of `record` as the photograph path's policy accepts it (new bytes,
// caller deletes, or nullptr): strict judges each new word by how many the
// photograph has tried before it (PhotoDataReads). `failed` (may be null)
// holds the photograph's failed corrections.
std::vector<unsigned char>* readPhotoData(BarCodeReader& engine, BarCode* record, FailedDataReads* failed,
                                          VerificationPolicy policy, PhotoDataReads& words) {
    if (policy == VerificationPolicy::Standard) return engine.readModules(record, failed);
    const long long attempts = words.nextAttempts();
    const int limit = strictCorrectionLimit(*record, attempts);
    DataReadReport report;
    std::unique_ptr<std::vector<unsigned char>> bytes(engine.readModules(record, report, failed, std::max(0, limit)));
    if (report.correctionRan && limit >= 0) words.counted();
    if (bytes && !passesStrictRule(report, attempts)) {
        record->clearRead();
        bytes.reset();
    }
    return bytes.release();
}

}  // namespace

int ImageProcessor::readAztecCamera(Image::RGBBuf* image, std::string& status) {
    message.clear();
    if (image == nullptr) throw std::invalid_argument("readAztecCamera: null image");
    // converted into storage kept from the last colour frame, emptied first
    // so that the image is exactly a new one
    colourGray->recycle();
    colourGray->fromBuf(image);
    return readAztecCamera(colourGray.get(), status);
}

int ImageProcessor::readAztecPhoto(Image::RGBBuf* image, std::string& status) {
    message.clear();
    if (image == nullptr) throw std::invalid_argument("readAztecPhoto: null image");
    workGray->fromBuf(image);
    std::unique_ptr<std::vector<Math::PointI>> positions(finder->find(workGray.get()));
    if (positions->empty()) {
        FailedDataReads failed;
        if (auto bytes = readSmallAnywhere(*workGray, &failed, verification)) {
            message = *bytes;
            status = "Read Aztec code. - whole frame";
            return 2;
        }
        status = "Not detected barcode area";
        return 0;
    }

    std::string note;
    int readCount = 0;
    int bullseyeCount = 0;
    long long pixelBudget = kEnlargedPixelBudget;
    // The enlargements of one crop sample nearly the same bits: a symbol whose
    // correction fails fails again at many scales, and the photograph's
    // failed corrections and their syndromes make each repeat cheaper.
    FailedDataReads failedReads;
    PhotoDataReads words;
    for (const Math::PointI& p : *positions) {
        bool found = false;
        std::unique_ptr<Image::GrayBuf> crop;
        {
            // this position's engine, reading the photograph's gray in place
            // (nothing changes it while the engine lives); released before any
            // scale search so that its buffers are gone while crops are enlarged
            BarCodeReader positionEngine;
            positionEngine.borrowGray(workGray.get());
            CandidateList candidates(positionEngine.findBarcodeSimple());
            BarCode* record = candidates.first();
            found = positionEngine.readBullsEye(record, p);
            std::unique_ptr<std::vector<unsigned char>> bytes;
            if (found) {
                ++bullseyeCount;
                bytes.reset(readPhotoData(positionEngine, record, &failedReads, verification, words));
            }
            if (bytes) {
                message = *bytes;
                note = " - directly";
                ++readCount;
            } else {
                crop.reset(positionEngine.getSymbolImage(record));
            }
        }
        bool sawBullseye = false;
        if (crop && crop->isValid()) _scaleSearch(std::move(crop), note, readCount, sawBullseye, pixelBudget, &failedReads, words);
        if (found) break;
        if (sawBullseye) ++bullseyeCount;
    }

    if (readCount == 0) {
        if (auto bytes = readSmallAnywhere(*workGray, &failedReads, verification)) {
            message = *bytes;
            note = " - whole frame";
            ++readCount;
        }
    }
    if (readCount > 0) {
        status = "Read Aztec code." + note;
        return 2;
    }
    if (bullseyeCount > 0) {
        status = "Aztec code detected. The image quality does not allow for reading the data. ";
        return 1;
    }
    status = "Nie wykryto kodu Aztec. Examined " + std::to_string(positions->size()) +
             " potential positions Aztec code.";
    return 0;
}

// Re-reads the crop enlarged from 4x down to 1x in steps of 0.05, in single
// precision as the notes show it (3.450001 from the twelfth scale on), and
// reports the largest scale that reads. A crop is 100 module widths wide, so
// its module size is known: enlargements with modules of more than
// kLargestReadModule pixels have not been seen to read, so they come only
// after the others found no bullseye at all (they may still show one), from
// the smallest up. Every enlargement counts against the call's pixel budget,
// and every failed data read against the crop's decode budget.
void ImageProcessor::_scaleSearch(std::unique_ptr<Image::GrayBuf> crop, std::string& note, int& readCount,
                                  bool& sawBullseye, long long& pixelBudget, FailedDataReads* failed,
                                  PhotoDataReads& words) {
    const int cropWidth = crop->getWidth(), cropHeight = crop->getHeight();
    const double module = cropWidth / 100.0;
    std::vector<float> inBand, beyond;
    for (float scale = kFirstScale; scale >= kLastScale; scale -= kScaleStep) {
        const float fw = static_cast<float>(cropWidth) * scale;
        const float fh = static_cast<float>(cropHeight) * scale;
        if (!Math::Basic::fitsInt(fw) || !Math::Basic::fitsInt(fh)) continue;
        if (Math::Basic::truncToInt(fw) > maxSide || Math::Basic::truncToInt(fh) > maxSide) continue;
        (module * scale <= kLargestReadModule ? inBand : beyond).push_back(scale);
    }
    // A two-level crop is kept as its rows' edges, which every scale enlarges
    // alike, and its pixels go; a crop of texture whose edges would take more
    // room than its pixels is kept as it is.
    auto enlargement = std::make_unique<Image::GrayBuf>();
    Image::ResampleRows edges;
    if (!inBand.empty() || !beyond.empty()) {
        const size_t cropBytes = static_cast<size_t>(cropWidth) * static_cast<size_t>(cropHeight);
        if (enlargement->resampleEdgesOf(crop.get(), edges, cropBytes)) crop.reset();
    }
    long long decodeBudget = kFailedDecodeBudget;
    const auto tryScale = [&](float scale) {
        const int w = Math::Basic::truncToInt(static_cast<float>(cropWidth) * scale);
        const int h = Math::Basic::truncToInt(static_cast<float>(cropHeight) * scale);
        const long long pixels = static_cast<long long>(w) * h;
        if (pixels > pixelBudget) {
            pixelBudget = 0;
            return false;
        }
        pixelBudget -= pixels;
        try {
            // a larger enlargement gets new storage: growing the old would hold
            // both at once, and the resampling writes every pixel anyway
            if (static_cast<size_t>(pixels) > enlargement->channel->storageSize())
                enlargement = std::make_unique<Image::GrayBuf>();
            enlargement->setSize(w, h);
            if (crop)
                enlargement->resampleBinaryImage(crop.get());
            else
                enlargement->resampleBinaryImage(edges);
            bool found = false;
            BarCode symbol;
            std::unique_ptr<std::vector<unsigned char>> bytes(
                _readSymbol(enlargement.get(), found, failed, &symbol, words));
            if (bytes) {
                std::vector<unsigned char> read(*bytes);
                std::string text = " - indirectly " + std::to_string(scale);
                message.swap(read);
                note.swap(text);
                ++readCount;
                return true;
            }
            if (found) {
                sawBullseye = true;
                decodeBudget -= decodeCost(symbol);
            }
        } catch (const std::bad_alloc& e) {
            std::cout << "bad_alloc caught: " << e.what() << "\n";
        }
        return false;
    };
    for (float scale : inBand)
        if (pixelBudget <= 0 || decodeBudget <= 0 || tryScale(scale)) return;
    // the smallest of these first: they are the cheapest and the nearest to reading
    for (auto scale = beyond.rbegin(); scale != beyond.rend(); ++scale)
        if (sawBullseye || pixelBudget <= 0 || decodeBudget <= 0 || tryScale(*scale)) return;
}

std::vector<unsigned char>* ImageProcessor::readAztecSymbol(Image::GrayBuf* image, bool& found,
                                                            FailedDataReads* failed, BarCode* symbol) {
    PhotoDataReads words;
    return _readSymbol(image, found, failed, symbol, words);
}

std::vector<unsigned char>* ImageProcessor::_readSymbol(Image::GrayBuf* image, bool& found, FailedDataReads* failed,
                                                        BarCode* symbol, PhotoDataReads& words) {
    found = false;
    if (image == nullptr || !image->isValid()) return nullptr;
    // the image is read in place: the engine lives only in this call
    BarCodeReader symbolEngine;
    symbolEngine.borrowGray(image);
    CandidateList candidates(symbolEngine.findBarcodeSimple());
    BarCode* record = candidates.first();
    found = symbolEngine.readBullsEye(
        record, Math::PointI(image->getWidth() / 2, image->getHeight() / 2));
    if (!found) return nullptr;
    std::vector<unsigned char>* bytes = readPhotoData(symbolEngine, record, failed, verification, words);
    if (symbol) *symbol = *record;
    return bytes;
}

}  // namespace Barcode
}  // namespace AztecCore
