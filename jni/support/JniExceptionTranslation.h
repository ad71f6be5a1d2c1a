// SPDX-License-Identifier: Apache-2.0
// Turning native exceptions into pending Java exceptions.
#pragma once

#include <jni.h>

namespace djinni {

// Call only from inside a catch handler. The current exception becomes a
// pending Java exception of `env`: a JniPendingException its own throwable,
// a JavaError its Java class, a std::invalid_argument a
// java/lang/IllegalArgumentException and any other std::exception a
// java/lang/RuntimeException, with the what() text. `context` names the
// caller for diagnostics (borrowed, may be null); it never reaches Java.
// Never throws.
void jniSetPendingFromCurrent(JNIEnv* env, const char* context) noexcept;

}  // namespace djinni
