// SPDX-License-Identifier: Apache-2.0
// The readAll natives of ZelBarcodeReader.CppProxy: the frames of the read
// natives, answered with a java.util.List of Result objects.
#include <jni.h>

#if defined(VORLIX_JAVAC_HEADERS)
#include "xv_kalvent_zelbarcodereader_ZelBarcodeReader_CppProxy.h"
#endif

#include <exception>
#include <memory>
#include <vector>

#include "core/image/GrayBuf.h"
#include "jni/FrameImage.h"
#include "jni/ResultToJava.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/JniPendingException.h"
#include "jni/support/LocalRef.h"
#include "jni/support/ProxyCache.h"
#include "reader/ReadAll.h"
#include "reader/ZelBarcodeReader.h"

using djinni_generated::FrameSizes;
using ZELBarcodeReader::ReadOptions;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ZelBarcodeReader;

namespace {

// A new java.util.ArrayList of the results, in their order.
jobject listOf(JNIEnv* env, const std::vector<ReadResult>& results) {
    // Held in a LocalRef, so the class reference is dropped on each way out, including the
    // exceptions thrown by the checks below.
    const djinni::LocalRef<jclass> listClass(env, env->FindClass("java/util/ArrayList"));
    djinni::jniExceptionCheck(env);
    const jmethodID construct = env->GetMethodID(listClass.get(), "<init>", "(I)V");
    // Looked up only if the constructor was found, because GetMethodID must not be called with an
    // exception pending. One check below then covers both lookups.
    const jmethodID add = construct ? env->GetMethodID(listClass.get(), "add", "(Ljava/lang/Object;)Z") : nullptr;
    djinni::jniExceptionCheck(env);
    // The size is the initial capacity, which spares the list from growing. With no results Java
    // gets an empty list, not null.
    djinni::LocalRef<jobject> list(env, env->NewObject(listClass.get(), construct, static_cast<jint>(results.size())));
    djinni::jniExceptionCheck(env);
    for (const ReadResult& r : results) {
        // Dropped at the end of each round, so the number of local references does not grow with
        // the number of results; the list keeps its own reference to the object.
        const djinni::LocalRef<jobject> item = djinni_generated::resultToJava(env, r);
        // The boolean is ignored, since ArrayList's add returns true whenever it returns at all; a
        // failure such as running out of memory shows up as the pending exception checked next.
        env->CallBooleanMethod(list.get(), add, item.get());
        djinni::jniExceptionCheck(env);
    }
    // Hands the reference to the caller. Had a check thrown earlier, the LocalRef would have
    // dropped the half-filled list.
    return list.release();
}

// C++'s readAll of a camera frame on the native's image; none (a width or
// height of 0 or less) finds nothing, as readAll answers it.
std::vector<ReadResult> readAllOf(const std::unique_ptr<AztecCore::Image::GrayBuf>& image,
                                  const ReadOptions& options) {
    if (!image) return {};
    return ZELBarcodeReader::readAllGray(*image, ZELBarcodeReader::frameBounds(), options);
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAll(
    JNIEnv* env, jobject, jlong handle, jbyteArray frame, jint offset, jint length, jint width, jint height,
    jint rowStride, jint verification) {
    try {
        // the handle's reference keeps the reader alive for the call
        const auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        // Read before the frame, so an unknown verification is refused without copying any pixels.
        const ReadOptions options = djinni_generated::readOptionsOf(verification);
        const auto image = djinni_generated::grayFrameOfArray(env, "readAll", frame,
                                                              FrameSizes{offset, length, width, height, rowStride});
        // The search finishes before the first Java object is created, and it runs on the gray
        // copy, which lives until this block ends.
        return listOf(env, readAllOf(image, options));
    } catch (const std::exception&) {
        djinni::jniSetPendingFromCurrent(env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAll");
        return nullptr;
    }
}

JNIEXPORT jobject JNICALL Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAllBuffer(
    JNIEnv* env, jobject, jlong handle, jobject frame, jint position, jint length, jint width, jint height,
    jint rowStride, jint verification) {
    try {
        // The reader is not handed to the search; the local is there to hold its reference until
        // the call returns.
        const auto reader = djinni::objectFromHandleAddress<ZelBarcodeReader>(handle);
        const ReadOptions options = djinni_generated::readOptionsOf(verification);
        // The position is counted from the buffer's first byte, as the offset is for an array. The
        // pixels are copied here, so the search no longer depends on the buffer's memory.
        const auto image = djinni_generated::grayFrameOfBuffer(env, "readAll", frame,
                                                               FrameSizes{position, length, width, height, rowStride});
        return listOf(env, readAllOf(image, options));
    } catch (const std::exception&) {
        // Covers the whole body, so a bad handle, option or frame and a failure while building the
        // list all reach Java as exceptions.
        djinni::jniSetPendingFromCurrent(
            env, "Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1readAllBuffer");
        return nullptr;
    }
}

}  // extern "C"
