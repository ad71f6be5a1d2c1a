// SPDX-License-Identifier: Apache-2.0
// The read entry point on a gray image the caller has built already (the
// Java binding copies a pinned array into one and lets go of the array
// before the search runs).
#pragma once

#include "core/image/GrayBuf.h"
#include "reader/ReadOptions.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

// The image is borrowed. Exceptions of the search give NothingFound.
ReadResult readGray(AztecCore::Image::GrayBuf& image, const ReadOptions& options = ReadOptions());

}  // namespace ZELBarcodeReader
