// SPDX-License-Identifier: Apache-2.0
#include "jni/support/Utf16FromUtf8.h"

#include <cstddef>
#include <cstdint>

namespace djinni {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length and code point of the valid sequence starting at `i`, or 0 when the
// byte there does not begin one. The second-byte ranges are those of the
// RFC 3629 grammar; they exclude overlong forms, surrogates and > U+10FFFF.
size_t decodeOne(const std::string& s, size_t i, char32_t& cp) {
    const size_t left = s.size() - i;
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b0 = at(0);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;  // continuation byte, C0/C1 or F5..FF
    }
    if (left < len) return 0;
    if (at(1) < lo || at(1) > hi) return 0;
    for (size_t k = 2; k < len; ++k) {
        if (!isContinuation(at(k))) return 0;
    }
    char32_t v = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) v = (v << 6) | (at(k) & 0x3F);
    cp = v;
    return len;
}

}  // namespace

std::u16string utf16FromUtf8(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const size_t len = decodeOne(bytes, i, cp);
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace djinni
