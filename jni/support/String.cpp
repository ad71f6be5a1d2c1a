// SPDX-License-Identifier: Apache-2.0
#include "jni/support/String.h"

#include <limits>
#include <stdexcept>

#include "jni/support/JniPendingException.h"
#include "jni/support/Utf16FromUtf8.h"

namespace djinni {

// Decodes the bytes to UTF-16 first, then gives Java the units with an explicit length, so
// embedded zero characters survive.
LocalRef<jstring> String::fromCpp(JNIEnv* env, const std::string& bytes) {
    const std::u16string units = utf16FromUtf8(bytes);
    // The limit counts UTF-16 units, not bytes: the four bytes F0 9F 98 80 become two units.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        throw std::length_error("text too long for a Java string");
    }
    LocalRef<jstring> text(
        env, env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    jniExceptionCheck(env);
    if (!text) throw std::runtime_error("NewString returned null");
    return text;
}

}  // namespace djinni
