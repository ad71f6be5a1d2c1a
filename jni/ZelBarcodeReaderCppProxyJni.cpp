// SPDX-License-Identifier: Apache-2.0
// Native methods of xv.kalvent.zelbarcodereader.ZelBarcodeReader.CppProxy.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_zelbarcodereader_ZelBarcodeReader_CppProxy.h"
#endif

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "jni/NativeZelBarcodeReader.h"
#include "jni/support/Binary.h"
#include "jni/support/I32.h"
#include "jni/support/JavaError.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/ProxyCache.h"
#include "jni/support/String.h"
#include "reader/ZelBarcodeReader.h"

using djinni_generated::NativeZelBarcodeReader;
using ZELBarcodeReader::ZelBarcodeReader;

namespace {

// Refuses what the reader must not see, before any byte is copied: a null
// array, an array shorter than width * height. A width or height of 0 or
// less reads nothing, as the C++ reader has it.
void checkFrame(JNIEnv* env, jbyteArray frame, jint width, jint height) {
    // Comes ahead of the size test, so a null frame is refused even when width or height is 0.
    if (frame == nullptr) throw djinni::JavaError("java/lang/NullPointerException", "frame is null");
    if (width <= 0 || height <= 0) return;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits, and then an array of any
    // length would pass.
    const int64_t need = static_cast<int64_t>(width) * height;
    const jsize have = env->GetArrayLength(frame);
    // Only a minimum: a 640 x 480 frame needs 307200 bytes, and a longer array is accepted.
    if (have < need) {
        throw djinni::JavaError("java/lang/IllegalArgumentException",
                                "frame holds " + std::to_string(have) + " bytes, fewer than width x height = " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
}

// Holds what one recognize call needs, independent of Java's objects: a shared reference to the
// reader and its own copy of the pixels. Destroying it gives up both.
struct Call {
    std::shared_ptr<ZelBarcodeReader> reader;
    std::vector<unsigned char> frame;
    int32_t width;
    int32_t height;
};

// Steps shared by both recognize calls: the reader (kept alive for the call
// by its own reference) and a copy of the frame.
Call prepare(JNIEnv* env, jlong handle, jbyteArray frame, jint width, jint height) {
    auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
    checkFrame(env, frame, width, height);
    // The copy comes last, once the frame has passed its check. It takes the whole array,
    // including bytes beyond width x height.
    return Call{std::move(reader), djinni::Binary::toCpp(env, frame), djinni::I32::toCpp(env, width),
                djinni::I32::toCpp(env, height)};
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_create(JNIEnv* env,
                                                                                                   jclass) {
    try {
        // release() gives the local reference up to Java as the return value; otherwise the
        // LocalRef would delete it on leaving the function.
        return NativeZelBarcodeReader::fromCpp(env, ZelBarcodeReader::create()).release();
    } catch (const std::exception&) {
        // A C++ exception must not cross into the Java VM, so it is turned into a pending Java
        // one. Java then throws on return and ignores the null.
        djinni::jniSetPendingFromCurrent(env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_create");
        return nullptr;
    }
}

JNIEXPORT void JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_nativeDestroy(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jlong handle) {
    try {
        // A recognize call that is already past prepare holds its own shared reference, so giving
        // up the handle does not free the reader under it.
        djinni::ProxyCache::destroy(env, handle);
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_nativeDestroy");
    }
}

JNIEXPORT jstring JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognize(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint width, jint height) {
    try {
        // Declared outside the inner block so the text outlives the Call. For a 1920 x 1080 frame
        // that block frees 2073600 bytes before Java is asked for memory.
        std::string text;
        {
            Call call = prepare(env, handle, frame, width, height);
            // Works on the copy only, so the Java array is neither pinned nor locked during the
            // search, and later changes to it by Java do not reach the reader.
            text = call.reader->recognize(call.frame, call.width, call.height);
        }  // the frame copy goes here, before the Java string is built
        return djinni::String::fromCpp(env, text).release();
    } catch (const std::exception&) {
        // The name tells the translation which native failed; it is a hand-written copy of the
        // function's name and must be changed along with it.
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognize");
        return nullptr;
    }
}

JNIEXPORT jbyteArray JNICALL
Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognizeRawData(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint width, jint height) {
    try {
        // Same pattern as in native_recognize: the result is kept outside the block, so the frame
        // copy and the reader reference are gone before the byte array is built.
        std::vector<unsigned char> bytes;
        {
            Call call = prepare(env, handle, frame, width, height);
            bytes = call.reader->recognizeRawData(call.frame, call.width, call.height);
        }
        return djinni::Binary::fromCpp(env, bytes).release();
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognizeRawData");
        return nullptr;
    }
}

}  // extern "C"
