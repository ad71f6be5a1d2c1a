// SPDX-License-Identifier: Apache-2.0
// Structured-append parts found in one image (readAll), joined.
#pragma once

#include <vector>

#include "reader/ReadResult.h"
#include "reader/ZelBarcodeReader.h"

namespace ZELBarcodeReader {

// The results with every complete message (all parts 1 .. count of one ID
// and count present, none of them twice with other bytes) as one result in
// place of its first part: bytes and text joined in index order, the
// identifier, metadata and corners of part 1, structuredAppend.index 0
// (count and ID kept). Parts of incomplete or conflicting messages and
// every other result stay as they are, in their order.
VORLIX_API std::vector<ReadResult> combineStructuredAppend(const std::vector<ReadResult>& results);

}  // namespace ZELBarcodeReader
