#include "reader/ZELBarcodeReaderImpl.h"

#include <exception>
#include <memory>

#include "core/barcode/ImageProcessor.h"
#include "core/image/GrayBuf.h"

namespace ZELBarcodeReader {
namespace {

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;

// Runs one attempt and returns the message bytes, empty on any failure the
// facade absorbs. Building the processor and the image stays outside the
// guarded region: those errors (a short frame) reach the caller.
std::vector<unsigned char> readFrame(const std::vector<unsigned char>& frame, int width, int height) {
    auto processor = std::make_unique<ImageProcessor>();
    auto image = std::make_unique<GrayBuf>(frame, width, height);
    std::string status;
    try {
        if (processor->readAztecCamera(image.get(), status) != 0) return processor->getMessage();
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

std::shared_ptr<ZelBarcodeReader> ZelBarcodeReader::create() {
    return std::make_shared<ZELBarcodeReaderImpl>();
}

std::string ZELBarcodeReaderImpl::recognize(const std::vector<unsigned char>& frame, int width,
                                            int height) {
    const std::vector<unsigned char> bytes = readFrame(frame, width, height);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> ZELBarcodeReaderImpl::recognizeRawData(const std::vector<unsigned char>& frame,
                                                                  int width, int height) {
    return readFrame(frame, width, height);
}

}  // namespace ZELBarcodeReader
