// SPDX-License-Identifier: Apache-2.0
// The one exception the reader raises for what a caller passed: a frame or
// an image view that does not hold the pixels its sizes describe. It is a
// std::invalid_argument, so that catches written for that type still see it.
// The text names the entry point and the caller's own values.
#pragma once

#include <stdexcept>
#include <string>

#include "reader/Export.h"

namespace ZELBarcodeReader {

class VORLIX_API ReadError : public std::invalid_argument {
public:
    explicit ReadError(const std::string& what);
    ~ReadError() override;
};

}  // namespace ZELBarcodeReader
