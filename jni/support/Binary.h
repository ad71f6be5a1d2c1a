// SPDX-License-Identifier: Apache-2.0
// byte[] <-> std::vector<unsigned char>, bytes unchanged (jbyte is signed,
// the bits are copied as they are).
#pragma once

#include <jni.h>

#include <vector>

#include "jni/support/LocalRef.h"

namespace djinni {

class Binary {
public:
    // A copy of every byte of `array`, in order; a zero-length array gives an
    // empty vector. Throws JavaError (java/lang/NullPointerException) for a
    // null array.
    static std::vector<unsigned char> toCpp(JNIEnv* env, jbyteArray array);

    // A new Java array with the same bytes; an empty vector gives a
    // zero-length array, never null. Throws JniPendingException when Java
    // cannot allocate it.
    static LocalRef<jbyteArray> fromCpp(JNIEnv* env, const std::vector<unsigned char>& bytes);
};

}  // namespace djinni
