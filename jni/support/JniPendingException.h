// SPDX-License-Identifier: Apache-2.0
// A Java exception that a JNI call left pending, carried through C++.
#pragma once

#include <jni.h>

#include <exception>

namespace djinni {

// Holds the throwable as a local reference of the current native frame, so
// it must be caught (and made pending again) before that frame returns to
// Java, which every entry point of the binding does.
class JniPendingException : public std::exception {
public:
    explicit JniPendingException(jthrowable java) : m_java(java) {}
    const char* what() const noexcept override { return "Java exception pending"; }

    // Makes the Java exception pending again in `env`.
    void setPending(JNIEnv* env) const { env->Throw(m_java); }

private:
    jthrowable m_java;
};

// If a Java exception is pending, takes it out of `env` and throws it as a
// JniPendingException.
void jniExceptionCheck(JNIEnv* env);

}  // namespace djinni
