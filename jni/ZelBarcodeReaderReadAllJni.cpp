// SPDX-License-Identifier: Apache-2.0
// The readAll natives of ZelBarcodeReader.CppProxy: the frames of the read
// natives, answered with a java.util.List of Result objects.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_zelbarcodereader_ZelBarcodeReader_CppProxy.h"
#endif

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "jni/DirectBuffer.h"
#include "jni/ResultToJava.h"
#include "jni/support/JavaError.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/JniPendingException.h"
#include "jni/support/LocalRef.h"
#include "jni/support/ProxyCache.h"
#include "reader/ZelBarcodeReader.h"

using ZELBarcodeReader::ImageView;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ZelBarcodeReader;

namespace {

// The bytes at `offset`, `length` long, of a storage of `capacity`; refused outside it.
void checkRange(int64_t capacity, jint offset, jint length) {
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > capacity)
        throw djinni::JavaError("java/lang/IllegalArgumentException",
                                "bytes " + std::to_string(offset) + " + " + std::to_string(length) +
                                    " lie outside a frame of " + std::to_string(capacity));
}

ImageView viewOf(const unsigned char* data, jint length, jint width, jint height, jint rowStride) {
    ImageView v;
    v.data = data;
    v.size = static_cast<size_t>(length);
    v.width = width;
    v.height = height;
    v.rowStride = rowStride;
    if (!v.valid())
        throw djinni::JavaError("java/lang/IllegalArgumentException",
                                "a frame of " + std::to_string(width) + " x " + std::to_string(height) + " with rows " +
                                    std::to_string(rowStride) + " bytes apart does not fit " + std::to_string(length) +
                                    " bytes");
    return v;
}

// A new java.util.ArrayList of the results, in their order.
jobject listOf(JNIEnv* env, const std::vector<ReadResult>& results) {
    const djinni::LocalRef<jclass> listClass(env, env->FindClass("java/util/ArrayList"));
    djinni::jniExceptionCheck(env);
    const jmethodID construct = env->GetMethodID(listClass.get(), "<init>", "(I)V");
    const jmethodID add = construct ? env->GetMethodID(listClass.get(), "add", "(Ljava/lang/Object;)Z") : nullptr;
    djinni::jniExceptionCheck(env);
    djinni::LocalRef<jobject> list(env, env->NewObject(listClass.get(), construct, static_cast<jint>(results.size())));
    djinni::jniExceptionCheck(env);
    for (const ReadResult& r : results) {
        const djinni::LocalRef<jobject> item = djinni_generated::resultToJava(env, r);
        env->CallBooleanMethod(list.get(), add, item.get());
        djinni::jniExceptionCheck(env);
    }
    return list.release();
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAll(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint offset, jint length, jint width, jint height,
    jint rowStride) {
    try {
        auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        if (frame == nullptr) throw djinni::JavaError("java/lang/NullPointerException", "frame is null");
        checkRange(env->GetArrayLength(frame), offset, length);
        viewOf(reinterpret_cast<const unsigned char*>(1), length, width, height, rowStride);
        // copied out, so that no array stays pinned while the search runs
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        env->GetByteArrayRegion(frame, offset, length, reinterpret_cast<jbyte*>(bytes.data()));
        djinni::jniExceptionCheck(env);
        return listOf(env, reader->readAll(viewOf(bytes.data(), length, width, height, rowStride)));
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAll");
        return nullptr;
    }
}

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAllBuffer(
    JNIEnv* env, jobject, jlong handle, jobject frame, jint position, jint length, jint width, jint height,
    jint rowStride) {
    try {
        auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        jlong capacity = 0;
        const unsigned char* base = djinni_generated::directBufferOf(env, frame, capacity);
        checkRange(capacity, position, length);
        return listOf(env, reader->readAll(viewOf(base + position, length, width, height, rowStride)));
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAllBuffer");
        return nullptr;
    }
}

}  // extern "C"
