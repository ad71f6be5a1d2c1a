// SPDX-License-Identifier: Apache-2.0
#include "jni/support/JniPendingException.h"

namespace djinni {

// Moves a pending Java exception into C++, fetching the throwable first because clearing discards
// it.
void jniExceptionCheck(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    jthrowable java = env->ExceptionOccurred();
    env->ExceptionClear();
    throw JniPendingException(java);
}

}  // namespace djinni
