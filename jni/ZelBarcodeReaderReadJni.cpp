// SPDX-License-Identifier: Apache-2.0
// The read natives of ZelBarcodeReader.CppProxy: frames with a row stride
// from a byte array or a direct buffer, answered with a Result object.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_zelbarcodereader_ZelBarcodeReader_CppProxy.h"
#endif

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/image/GrayBuf.h"
#include "jni/DirectBuffer.h"
#include "jni/ResultToJava.h"
#include "jni/support/JavaError.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/ProxyCache.h"
#include "reader/FrameRead.h"
#include "reader/ZelBarcodeReader.h"

using ZELBarcodeReader::ImageView;
using ZELBarcodeReader::ZelBarcodeReader;

namespace {

// Refuses sizes whose rows do not fit the `length` bytes at `offset` of a
// storage of `capacity` bytes.
ImageView checkedView(int64_t capacity, jint offset, jint length, jint width, jint height, jint rowStride) {
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > capacity)
        throw djinni::JavaError("java/lang/IllegalArgumentException",
                                "bytes " + std::to_string(offset) + " + " + std::to_string(length) +
                                    " lie outside a frame of " + std::to_string(capacity));
    ImageView v;
    v.data = reinterpret_cast<const unsigned char*>(1);  // checked for null only; the real pointer comes later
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

// The array pinned for as long as the copy into the gray image takes.
class PinnedArray {
public:
    PinnedArray(JNIEnv* env, jbyteArray array)
        : m_env(env), m_array(array), m_data(env->GetPrimitiveArrayCritical(array, nullptr)) {
        if (!m_data) throw djinni::JavaError("java/lang/OutOfMemoryError", "frame array could not be pinned");
    }
    ~PinnedArray() { m_env->ReleasePrimitiveArrayCritical(m_array, m_data, JNI_ABORT); }
    PinnedArray(const PinnedArray&) = delete;
    PinnedArray& operator=(const PinnedArray&) = delete;
    const unsigned char* data() const { return static_cast<const unsigned char*>(m_data); }

private:
    JNIEnv* m_env;
    jbyteArray m_array;
    void* m_data;
};

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1read(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint offset, jint length, jint width, jint height,
    jint rowStride) {
    try {
        auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        if (frame == nullptr) throw djinni::JavaError("java/lang/NullPointerException", "frame is null");
        const ImageView v = checkedView(env->GetArrayLength(frame), offset, length, width, height, rowStride);
        std::unique_ptr<AztecCore::Image::GrayBuf> image;
        {
            const PinnedArray pinned(env, frame);
            image = std::make_unique<AztecCore::Image::GrayBuf>(pinned.data() + offset, v.width, v.height,
                                                                v.rowStride);
        }  // the array is free again before the search runs
        return djinni_generated::resultToJava(env, ZELBarcodeReader::readGray(*image)).release();
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1read");
        return nullptr;
    }
}

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readBuffer(
    JNIEnv* env, jobject, jlong handle, jobject frame, jint position, jint length, jint width, jint height,
    jint rowStride) {
    try {
        auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        jlong capacity = 0;
        const unsigned char* base = djinni_generated::directBufferOf(env, frame, capacity);
        ImageView v = checkedView(capacity, position, length, width, height, rowStride);
        v.data = base + position;
        return djinni_generated::resultToJava(env, reader->read(v)).release();
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readBuffer");
        return nullptr;
    }
}

}  // extern "C"
