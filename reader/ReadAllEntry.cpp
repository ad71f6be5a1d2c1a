// SPDX-License-Identifier: Apache-2.0
// The readAll entry points: the caller's view checked and copied, then the
// search of ReadAll.h.
#include <stdexcept>
#include <string>

#include "core/image/GrayBuf.h"
#include "reader/ReadAll.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {
namespace {

std::vector<ReadResult> readAllOf(const char* name, const ImageView& view, const ReadAllBounds& bounds) {
    if (!view.valid())
        throw std::invalid_argument(std::string(name) + ": a frame of " + std::to_string(view.width) + " x " +
                                    std::to_string(view.height) + " with rows " + std::to_string(view.rowStride) +
                                    " bytes apart does not fit " + std::to_string(view.size) + " bytes");
    AztecCore::Image::GrayBuf image(view.data, view.width, view.height, view.rowStride);
    return readAllGray(image, bounds);
}

}  // namespace

std::vector<ReadResult> ZelBarcodeReader::readAll(const ImageView& view) {
    return readAllOf("readAll", view, frameBounds());
}

std::vector<ReadResult> ZelBarcodeReader::readAllPhoto(const ImageView& view) {
    return readAllOf("readAllPhoto", view, photoBounds());
}

}  // namespace ZELBarcodeReader
