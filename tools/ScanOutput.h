// SPDX-License-Identifier: Apache-2.0
// What vorlix-scan writes to standard output for one input: one line per
// symbol read, in the form the options ask for.
#pragma once

#include <string>

#include "tools/ImageScanner.h"
#include "tools/ScanOptions.h"

namespace VorlixScan {

// Text: "AZTEC:<text>", "<file>: " in front when `named`. Bare: the text.
// Raw: the message bytes. Json: one object per result, read or not. Every
// form ends each symbol with a newline; a rune's message is its value in
// decimal digits.
std::string scanOutput(const std::string& file, bool named, ScanOptions::Form form, const FileScan& scan);

}  // namespace VorlixScan
