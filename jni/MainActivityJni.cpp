// SPDX-License-Identifier: Apache-2.0
// Native method of the sample activity xv.kalvent.vorlix.MainActivity.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_vorlix_MainActivity.h"
#endif

extern "C" JNIEXPORT jstring JNICALL Java_xv_kalvent_vorlix_MainActivity_stringFromJNI(JNIEnv* env, jobject) {
    // Plain ASCII, so modified UTF-8 reads it right; null with an
    // OutOfMemoryError pending if Java has no room for it.
    return env->NewStringUTF("Hello from vorlix");
}
