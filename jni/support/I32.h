// SPDX-License-Identifier: Apache-2.0
// Java int <-> int32_t, the value unchanged.
#pragma once

#include <jni.h>

#include <cstdint>

namespace djinni {

class I32 {
public:
    static int32_t toCpp(JNIEnv* /*env*/, jint value) { return static_cast<int32_t>(value); }
    static jint fromCpp(JNIEnv* /*env*/, int32_t value) { return static_cast<jint>(value); }
};

}  // namespace djinni
