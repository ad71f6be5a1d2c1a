// SPDX-License-Identifier: Apache-2.0
#include "jni/support/Binary.h"

#include <limits>
#include <stdexcept>

#include "jni/support/JavaError.h"
#include "jni/support/JniPendingException.h"

namespace djinni {

// Copies bytes between Java arrays and C++ vectors with one bulk region call each way. Both
// directions run jniExceptionCheck after their JNI calls, so a pending Java exception leaves as a
// C++ one before the result is used.
std::vector<unsigned char> Binary::toCpp(JNIEnv* env, jbyteArray array) {
    if (array == nullptr) throw JavaError("java/lang/NullPointerException", "byte array is null");
    const jsize length = env->GetArrayLength(array);
    jniExceptionCheck(env);
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    if (length > 0) {
        env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
        jniExceptionCheck(env);
    }
    return bytes;
}

LocalRef<jbyteArray> Binary::fromCpp(JNIEnv* env, const std::vector<unsigned char>& bytes) {
    // jsize is a signed 32-bit int, so 2147483648 bytes would turn negative in the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        throw std::length_error("too many bytes for a Java array");
    }
    const auto length = static_cast<jsize>(bytes.size());
    // Owned from here on, so a throw below still deletes the local reference.
    LocalRef<jbyteArray> array(env, env->NewByteArray(length));
    jniExceptionCheck(env);
    if (!array) throw std::runtime_error("NewByteArray returned null");
    if (length > 0) {
        env->SetByteArrayRegion(array.get(), 0, length, reinterpret_cast<const jbyte*>(bytes.data()));
        jniExceptionCheck(env);
    }
    return array;
}

}  // namespace djinni
