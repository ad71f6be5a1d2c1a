// Colour camera frames and whole photographs: gray conversion, candidate
// search over the whole image and enlarged re-reads of symbol crops.
#include <iostream>
#include <new>
#include <stdexcept>

#include "core/barcode/BarCodeFinder.h"
#include "core/barcode/CandidateList.h"
#include "core/barcode/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

constexpr float kFirstScale = 4.0f;
constexpr float kScaleStep = 0.05f;
constexpr float kLastScale = 1.0f;

}  // namespace

int ImageProcessor::readAztecCamera(Image::RGBBuf* image, std::string& status) {
    message.clear();
    if (image == nullptr) throw std::invalid_argument("readAztecCamera: null image");
    // the gray image lives for this call only
    Image::GrayBuf gray;
    gray.fromBuf(image);
    return readAztecCamera(&gray, status);
}

int ImageProcessor::readAztecPhoto(Image::RGBBuf* image, std::string& status) {
    message.clear();
    if (image == nullptr) throw std::invalid_argument("readAztecPhoto: null image");
    workGray->fromBuf(image);
    std::unique_ptr<std::vector<Math::PointI>> positions(finder->find(workGray.get()));
    if (positions->empty()) {
        status = "Not detected barcode area";
        return 0;
    }

    std::string note;
    int readCount = 0;
    int bullseyeCount = 0;
    for (const Math::PointI& p : *positions) {
        bool found = false;
        std::unique_ptr<Image::GrayBuf> crop;
        {
            // this position's engine; released before any scale search so that
            // its copies of the photograph are gone while crops are enlarged
            BarCodeReader positionEngine;
            positionEngine.setGray(workGray.get());
            CandidateList candidates(positionEngine.findBarcodeSimple());
            BarCode* record = candidates.first();
            found = positionEngine.readBullsEye(record, p);
            std::unique_ptr<std::vector<unsigned char>> bytes;
            if (found) {
                ++bullseyeCount;
                bytes.reset(positionEngine.readModules(record));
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
        if (crop && crop->isValid()) _scaleSearch(crop.get(), note, readCount, sawBullseye);
        if (found) break;
        if (sawBullseye) ++bullseyeCount;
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
// precision as the notes show it (3.450001 from the twelfth scale on). One
// enlargement serves every scale: its storage only grows, and the largest
// scale that fits comes first, so it is allocated once.
void ImageProcessor::_scaleSearch(Image::GrayBuf* crop, std::string& note, int& readCount,
                                  bool& sawBullseye) {
    Image::GrayBuf enlargement;
    for (float scale = kFirstScale; scale >= kLastScale; scale -= kScaleStep) {
        const float fw = static_cast<float>(crop->getWidth()) * scale;
        const float fh = static_cast<float>(crop->getHeight()) * scale;
        if (!Math::Basic::fitsInt(fw) || !Math::Basic::fitsInt(fh)) continue;
        const int w = Math::Basic::truncToInt(fw);
        const int h = Math::Basic::truncToInt(fh);
        if (w > maxSide || h > maxSide) continue;
        try {
            enlargement.setSize(w, h);
            enlargement.resampleBinaryImage(crop);
            bool found = false;
            std::unique_ptr<std::vector<unsigned char>> bytes(readAztecSymbol(&enlargement, found));
            if (bytes) {
                std::vector<unsigned char> read(*bytes);
                std::string text = " - indirectly " + std::to_string(scale);
                message.swap(read);
                note.swap(text);
                ++readCount;
                return;
            }
            if (found) sawBullseye = true;
        } catch (const std::bad_alloc& e) {
            std::cout << "bad_alloc caught: " << e.what() << "\n";
        }
    }
}

std::vector<unsigned char>* ImageProcessor::readAztecSymbol(Image::GrayBuf* image, bool& found) {
    found = false;
    if (image == nullptr || !image->isValid()) return nullptr;
    BarCodeReader symbolEngine;
    symbolEngine.setGray(image);
    CandidateList candidates(symbolEngine.findBarcodeSimple());
    BarCode* record = candidates.first();
    found = symbolEngine.readBullsEye(
        record, Math::PointI(image->getWidth() / 2, image->getHeight() / 2));
    if (!found) return nullptr;
    return symbolEngine.readModules(record);
}

}  // namespace Barcode
}  // namespace AztecCore
