// SPDX-License-Identifier: Apache-2.0
// One read result as a JSON object on one line, for vorlix-scan --json.
#pragma once

#include <string>

#include "reader/ReadResult.h"

namespace VorlixScan {

std::string resultJson(const std::string& file, const ZELBarcodeReader::ReadResult& r);

}  // namespace VorlixScan
