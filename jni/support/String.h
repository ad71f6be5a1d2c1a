// SPDX-License-Identifier: Apache-2.0
// std::string (UTF-8 bytes) -> java.lang.String.
#pragma once

#include <jni.h>

#include <string>

#include "jni/support/LocalRef.h"

namespace djinni {

class String {
public:
    // A new Java string of `bytes` decoded as UTF-8 (see utf16FromUtf8:
    // invalid bytes become U+FFFD each). Built with NewString: NewStringUTF
    // reads modified UTF-8 and would misread these bytes. Throws
    // JniPendingException when Java cannot allocate it.
    static LocalRef<jstring> fromCpp(JNIEnv* env, const std::string& bytes);
};

}  // namespace djinni
