// SPDX-License-Identifier: Apache-2.0
#include "reader/ReadError.h"

namespace ZELBarcodeReader {

ReadError::ReadError(const std::string& what) : std::invalid_argument(what) {}

// out of line, so that the type's identity lives in the library alone
ReadError::~ReadError() = default;

}  // namespace ZELBarcodeReader
