// SPDX-License-Identifier: Apache-2.0
// The read natives of ZelBarcodeReader.CppProxy: frames with a row stride
// from a byte array or a direct buffer, answered with a Result object.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_zelbarcodereader_ZelBarcodeReader_CppProxy.h"
#endif

#include <exception>

#include "jni/FrameImage.h"
#include "jni/ResultToJava.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/ProxyCache.h"
#include "reader/FrameRead.h"
#include "reader/ReadResult.h"
#include "reader/ZelBarcodeReader.h"

using djinni_generated::FrameSizes;
using ZELBarcodeReader::ReadOptions;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ZelBarcodeReader;

extern "C" {

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1read(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint offset, jint length, jint width, jint height,
    jint rowStride, jint verification) {
    try {
        // the handle's reference keeps the reader alive for the call
        const auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        const ReadOptions options = djinni_generated::readOptionsOf(verification);
        const auto image = djinni_generated::grayFrameOfArray(env, "read", frame,
                                                              FrameSizes{offset, length, width, height, rowStride});
        // no image: a width or height of 0 or less, which C++'s read answers with an empty result
        const ReadResult r = image ? ZELBarcodeReader::readGray(*image, options) : ReadResult{};
        return djinni_generated::resultToJava(env, r).release();
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1read");
        return nullptr;
    }
}

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readBuffer(
    JNIEnv* env, jobject, jlong handle, jobject frame, jint position, jint length, jint width, jint height,
    jint rowStride, jint verification) {
    try {
        const auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        const ReadOptions options = djinni_generated::readOptionsOf(verification);
        const auto image = djinni_generated::grayFrameOfBuffer(env, "read", frame,
                                                               FrameSizes{position, length, width, height, rowStride});
        const ReadResult r = image ? ZELBarcodeReader::readGray(*image, options) : ReadResult{};
        return djinni_generated::resultToJava(env, r).release();
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readBuffer");
        return nullptr;
    }
}

}  // extern "C"
