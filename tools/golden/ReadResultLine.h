// SPDX-License-Identifier: Apache-2.0
// A ReadResult as one line of the golden file: every field a caller sees,
// the message fields first so that two builds can be told apart by what
// they read and by how they report it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/ReadResult.h"

namespace vorlix_golden {

uint64_t fnv1a(const unsigned char* data, size_t size);

// "<status> <length> <bytes hash> text=<hash> exact=… kind=… size=… layers=…
// cw=<data>/<check>/<corrected> rot=… mir=… init=… id=… gs1=… sa=… eci=…
// rune=… corners=…", corners rounded to whole pixels.
std::string readResultLine(const ZELBarcodeReader::ReadResult& r);

}  // namespace vorlix_golden
