// SPDX-License-Identifier: Apache-2.0
// The readAll entry points: the caller's view checked and copied, then the
// search of ReadAll.h.
#include "reader/ReadAll.h"
#include "reader/ViewImages.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {
namespace {

// Lists the symbols of a view, with the entry points differing in their search bounds and the name
// put into error texts. Calls without options continue with default ReadOptions, and all of them
// end in this function.
std::vector<ReadResult> readAllOf(const char* name, const ImageView& view, const ReadAllBounds& bounds,
                                  const ReadOptions& options) {
    // Must precede grayOf, which takes the view's sizes as checked; misfitting pixels leave here
    // as a ReadError.
    if (!checkView(view, name)) return {};
    return readAllGray(*grayOf(view), bounds, options);
}

}  // namespace

std::vector<ReadResult> ZelBarcodeReader::readAll(const ImageView& view) { return readAll(view, ReadOptions()); }

std::vector<ReadResult> ZelBarcodeReader::readAll(const ImageView& view, const ReadOptions& options) {
    return readAllOf("readAll", view, frameBounds(), options);
}

std::vector<ReadResult> ZelBarcodeReader::readAllPhoto(const ImageView& view) {
    return readAllPhoto(view, ReadOptions());
}

std::vector<ReadResult> ZelBarcodeReader::readAllPhoto(const ImageView& view, const ReadOptions& options) {
    return readAllOf("readAllPhoto", view, photoBounds(), options);
}

}  // namespace ZELBarcodeReader
