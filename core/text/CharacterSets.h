// SPDX-License-Identifier: Apache-2.0
// Message bytes to UTF-8 text by the character set an ECI designator names.
//
// Where the C library has iconv (glibc), it converts; elsewhere (Android's
// bionic before API 28 has none) and for any set iconv cannot open, the
// built-in converter reads every set an ECI names: ISO 8859-1 and -5, ASCII
// and the UTFs by rule, the other code pages by tables generated from glibc's
// iconv (CodePageTables), so that both give the same text. Bytes that are not
// valid in their set become U+FFFD.
#pragma once

#include <string>

namespace AztecCore {
namespace Text {

// Bytes with no ECI are ISO 8859-1.
constexpr int kNoEci = -1;

// iconv's name for the character set of `eci`, nullptr where the ECI names
// none (binary data, unassigned numbers).
const char* charsetName(int eci);

// Appends `bytes` (in the set of `eci`) to `utf8`. Returns false when no
// converter knows the set; the bytes are then appended as ISO 8859-1.
bool appendUtf8(int eci, const std::string& bytes, std::string& utf8);

// The built-in converter alone (what a build without iconv uses).
bool appendUtf8Builtin(int eci, const std::string& bytes, std::string& utf8);

// Appends the UTF-8 form of one code point (U+FFFD for surrogates and
// values past U+10FFFF).
void appendCodePoint(unsigned long cp, std::string& utf8);

}  // namespace Text
}  // namespace AztecCore
