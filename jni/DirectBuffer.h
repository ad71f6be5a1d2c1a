// SPDX-License-Identifier: Apache-2.0
// The bytes of a direct java.nio.ByteBuffer, borrowed for one native call.
#pragma once

#include <jni.h>

#include "jni/support/JavaError.h"

namespace djinni_generated {

// The buffer's first byte and its capacity; NullPointerException for no
// buffer, IllegalArgumentException for one that is not direct.
inline const unsigned char* directBufferOf(JNIEnv* env, jobject frame, jlong& capacity) {
    if (frame == nullptr) throw djinni::JavaError("java/lang/NullPointerException", "frame is null");
    const auto* base = static_cast<const unsigned char*>(env->GetDirectBufferAddress(frame));
    capacity = env->GetDirectBufferCapacity(frame);
    if (!base || capacity < 0)
        throw djinni::JavaError("java/lang/IllegalArgumentException", "frame is no direct buffer");
    return base;
}

}  // namespace djinni_generated
