// SPDX-License-Identifier: Apache-2.0
// The read entry point on a gray image the caller has built already (the
// Java binding copies a pinned array into one and lets go of the array
// before the search runs).
#pragma once

#include "core/record/BarCode.h"
#include "core/image/GrayBuf.h"
#include "reader/ReadOptions.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

// The image is borrowed. Exceptions of the search give NothingFound.
// `record` (may be null) receives the record of the symbol looked at, for
// callers that place a result the search could not give corners.
ReadResult readGray(AztecCore::Image::GrayBuf& image, const ReadOptions& options = ReadOptions(),
                    AztecCore::Barcode::BarCode* record = nullptr);

}  // namespace ZELBarcodeReader
