// SPDX-License-Identifier: Apache-2.0
// The sample export stringFromJNI of xv.kalvent.vorlix.MainActivity. The jar
// ships no such class (an app that wants the greeting declares it); the
// export stays, and the tests' own MainActivity calls it.
#include <jni.h>

extern "C" JNIEXPORT jstring JNICALL Java_xv_kalvent_vorlix_MainActivity_stringFromJNI(JNIEnv* env, jobject) {
    // Plain ASCII, so modified UTF-8 reads it right; null with an
    // OutOfMemoryError pending if Java has no room for it.
    return env->NewStringUTF("Hello from vorlix");
}
