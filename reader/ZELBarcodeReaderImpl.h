// The reader behind ZelBarcodeReader::create: every call builds a fresh
// image processor and gray image and destroys both before it returns.
#pragma once

#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {

class ZELBarcodeReaderImpl : public ZelBarcodeReader {
public:
    ZELBarcodeReaderImpl() = default;
    ~ZELBarcodeReaderImpl() override = default;

    std::string recognize(const std::vector<unsigned char>& frame, int width, int height) override;
    std::vector<unsigned char> recognizeRawData(const std::vector<unsigned char>& frame, int width,
                                                int height) override;
};

}  // namespace ZELBarcodeReader
