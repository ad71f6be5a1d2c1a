// SPDX-License-Identifier: Apache-2.0
#include "reader/ZELBarcodeReaderImpl.h"

#include <climits>
#include <exception>
#include <memory>
#include <string>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/GrayBuf.h"
#include "reader/ReadError.h"

namespace ZELBarcodeReader {

using AztecCore::Barcode::ImageProcessor;
using AztecCore::Image::GrayBuf;

namespace {

// What the image would refuse, refused first in the caller's terms.
void checkFrame(const std::vector<unsigned char>& frame, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels > INT_MAX) throw ReadError("recognize: " + size + " pixels are more than 2^31 - 1");
    if (frame.size() < static_cast<unsigned long long>(pixels))
        throw ReadError("recognize: the frame holds " + std::to_string(frame.size()) + " bytes; " + size +
                        " pixels need " + std::to_string(pixels));
}

}  // namespace

struct ZELBarcodeReaderImpl::Worker {
    ImageProcessor processor;
    GrayBuf image;
};

ZELBarcodeReaderImpl::ZELBarcodeReaderImpl() = default;
ZELBarcodeReaderImpl::~ZELBarcodeReaderImpl() = default;

// Runs one attempt and returns the message bytes, empty on any failure the
// facade absorbs. Loading the image stays outside the guarded region: those
// errors (a short frame) reach the caller.
std::vector<unsigned char> ZELBarcodeReaderImpl::readFrame(const std::vector<unsigned char>& frame, int width,
                                                           int height) {
    checkFrame(frame, width, height);
    std::unique_ptr<Worker> worker;
    {
        const std::lock_guard<std::mutex> hold(idleLock);
        if (!idle.empty()) {
            worker = std::move(idle.back());
            idle.pop_back();
        }
    }
    if (!worker) worker = std::make_unique<Worker>();
    // handed back however the call ends, without the caller's frame
    struct GiveBack {
        ZELBarcodeReaderImpl& reader;
        std::unique_ptr<Worker>& worker;
        ~GiveBack() {
            worker->image.recycle();
            try {
                const std::lock_guard<std::mutex> hold(reader.idleLock);
                reader.idle.push_back(std::move(worker));
            } catch (...) {
                // no room to keep it: it goes, and a later call makes another
            }
        }
    } giveBack{*this, worker};

    // read in place: the image copies the frame only should a stage write to it
    worker->image.borrow(frame, width, height);
    std::string status;
    try {
        if (worker->processor.readAztecCamera(&worker->image, status) != 0) return worker->processor.getMessage();
    } catch (const std::exception&) {
    }
    return {};
}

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
