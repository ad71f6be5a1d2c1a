// SPDX-License-Identifier: Apache-2.0
#include "jni/support/JniExceptionTranslation.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "jni/support/JavaError.h"
#include "jni/support/JniPendingException.h"
#include "jni/support/Utf16FromUtf8.h"

namespace djinni {
namespace {

// The message goes through NewString, not ThrowNew, which would read the
// text as modified UTF-8.
void throwNew(JNIEnv* env, const char* javaClass, const char* message) noexcept {
    if (env->ExceptionCheck()) return;  // the earlier Java exception says more
    jclass cls = env->FindClass(javaClass);
    if (cls == nullptr) return;  // FindClass left its own error pending
    jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
    if (ctor == nullptr) {
        env->DeleteLocalRef(cls);
        return;
    }
    jstring text = nullptr;
    try {
        const std::u16string u16 = utf16FromUtf8(message);
        text = env->NewString(reinterpret_cast<const jchar*>(u16.data()), static_cast<jsize>(u16.size()));
    } catch (const std::exception&) {
        // No memory for the message: raise the exception without one.
    }
    if (env->ExceptionCheck()) {
        env->DeleteLocalRef(cls);
        return;
    }
    auto* ex = static_cast<jthrowable>(env->NewObject(cls, ctor, text));
    if (ex != nullptr) {
        env->Throw(ex);
        env->DeleteLocalRef(ex);
    }
    if (text != nullptr) env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
}

}  // namespace

void jniSetPendingFromCurrent(JNIEnv* env, const char* context) noexcept {
    (void)context;
    try {
        throw;
    } catch (const JniPendingException& e) {
        e.setPending(env);
    } catch (const JavaError& e) {
        throwNew(env, e.javaClass(), e.what());
    } catch (const std::invalid_argument& e) {
        // bad caller input, as the native headers document it
        throwNew(env, "java/lang/IllegalArgumentException", e.what());
    } catch (const std::exception& e) {
        throwNew(env, "java/lang/RuntimeException", e.what());
    }
}

}  // namespace djinni
