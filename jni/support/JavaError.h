// SPDX-License-Identifier: Apache-2.0
// A Java exception that native code asks to raise: a class and a message.
#pragma once

#include <stdexcept>
#include <string>

namespace djinni {

// Thrown by native code to refuse a call; jniSetPendingFromCurrent turns it
// into a pending Java exception of `javaClass` (a JNI class name such as
// "java/lang/IllegalStateException") with what() as its message.
class JavaError : public std::runtime_error {
public:
    JavaError(const char* javaClass, const std::string& message)
        : std::runtime_error(message), m_javaClass(javaClass) {}

    // Static text, never null.
    const char* javaClass() const { return m_javaClass; }

private:
    const char* m_javaClass;
};

}  // namespace djinni
