// SPDX-License-Identifier: Apache-2.0
// The library's load and unload hooks.
#include <jni.h>

#include <exception>

#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/JniVm.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    try {
        djinni::jniInit(vm);
    } catch (const std::exception&) {
        // Left pending for the loading thread; calls into the binding then
        // raise "reader binding not initialised".
        void* env = nullptr;
        if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK && env != nullptr) {
            djinni::jniSetPendingFromCurrent(static_cast<JNIEnv*>(env), "JNI_OnLoad");
        }
    }
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { djinni::jniShutdown(); }

}  // extern "C"
