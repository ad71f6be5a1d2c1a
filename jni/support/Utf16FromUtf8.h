// SPDX-License-Identifier: Apache-2.0
// UTF-8 to UTF-16 decoding for Java strings (RFC 3629).
#pragma once

#include <string>

namespace djinni {

// Decodes `bytes` as UTF-8. A byte that does not begin a valid sequence (a
// continuation byte, an overlong form, a surrogate, a code point above
// U+10FFFF, a sequence cut short) becomes U+FFFD and decoding resumes at the
// next byte. Code points above U+FFFF become surrogate pairs.
std::u16string utf16FromUtf8(const std::string& bytes);

}  // namespace djinni
