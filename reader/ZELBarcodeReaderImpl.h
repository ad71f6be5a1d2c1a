// SPDX-License-Identifier: Apache-2.0
// The reader behind ZelBarcodeReader::create. Each call borrows an idle
// image processor with its frame buffer (or makes one when all are busy, as
// on several threads at once) and hands it back when done, so that a reader
// used for many frames allocates no frame-sized buffer per call. A processor
// reads each frame exactly as a new one would.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {

class ZELBarcodeReaderImpl : public ZelBarcodeReader {
public:
    ZELBarcodeReaderImpl();
    ~ZELBarcodeReaderImpl() override;

    std::string recognize(const std::vector<unsigned char>& frame, int width, int height) override;
    std::vector<unsigned char> recognizeRawData(const std::vector<unsigned char>& frame, int width,
                                                int height) override;

private:
    struct Worker;
    std::vector<unsigned char> readFrame(const std::vector<unsigned char>& frame, int width, int height);

    std::mutex idleLock;
    std::vector<std::unique_ptr<Worker>> idle;
};

}  // namespace ZELBarcodeReader
