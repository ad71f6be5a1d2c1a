// SPDX-License-Identifier: Apache-2.0
#include "jni/ResultToJava.h"

#include <vector>

#include "jni/support/Binary.h"
#include "jni/support/JniPendingException.h"
#include "jni/support/String.h"

namespace djinni_generated {
namespace {

using ZELBarcodeReader::ReadResult;

// Builds a Java Result from a C++ ReadResult by flattening it into a few arrays and strings and
// passing them to a single constructor call. Numbers, enums and flags share one int array, ECI
// segments another, and the corners go into a double array. Each JNI step is followed by a check
// for a pending Java exception before its result is used, and the references are held in LocalRef
// objects so that an early exit by exception drops them.
template <class T>
djinni::LocalRef<T> checked(JNIEnv* env, T ref) {
    djinni::jniExceptionCheck(env);
    return djinni::LocalRef<T>(env, ref);
}

// An empty vector gives a Java array of length 0, not null.
djinni::LocalRef<jintArray> intArray(JNIEnv* env, const std::vector<jint>& values) {
    auto a = checked(env, env->NewIntArray(static_cast<jsize>(values.size())));
    env->SetIntArrayRegion(a.get(), 0, static_cast<jsize>(values.size()), values.data());
    djinni::jniExceptionCheck(env);
    return a;
}

}  // namespace

djinni::LocalRef<jobject> resultToJava(JNIEnv* env, const ReadResult& r) {
    // in the order of Result's field indices
    const std::vector<jint> fields = {
        static_cast<jint>(r.status),  static_cast<jint>(r.kind), r.runeValue,        r.size,
        r.layers,                     r.dataCodewords,           r.checkCodewords,   r.correctedCodewords,
        r.rotation,                   r.mirrored ? 1 : 0,        r.gs1 ? 1 : 0,      r.readerInit ? 1 : 0,
        r.structuredAppend.index,     r.structuredAppend.count,  r.textExact ? 1 : 0, r.cornersKnown ? 1 : 0,
        // Java's Verification has C++'s order
        static_cast<jint>(r.verification),
    };
    // Two ints for each segment, its number and then its start: segments (26, 0) and (3, 10)
    // become 26, 0, 3, 10.
    std::vector<jint> eci;
    for (const auto& s : r.eciSegments) {
        eci.push_back(s.eci);
        eci.push_back(static_cast<jint>(s.start));
    }
    // x and y alternate, so corner 2 lies at indices 4 and 5.
    jdouble corners[8] = {};
    for (size_t k = 0; k < 4; ++k) {
        corners[2 * k] = r.corners[k].x;
        corners[2 * k + 1] = r.corners[k].y;
    }
    auto cls = checked(env, env->FindClass("xv/kalvent/zelbarcodereader/Result"));
    // The signature has to match Java's constructor and the argument order of NewObject below. The
    // three strings share one type, so swapping them would raise no error.
    const jmethodID ctor = env->GetMethodID(
        cls.get(), "<init>", "([I[BLjava/lang/String;Ljava/lang/String;Ljava/lang/String;[I[D)V");
    djinni::jniExceptionCheck(env);
    auto jFields = intArray(env, fields);
    auto jBytes = djinni::Binary::fromCpp(env, r.bytes);
    auto jText = djinni::String::fromCpp(env, r.text);
    auto jIdentifier = djinni::String::fromCpp(env, r.symbologyIdentifier);
    auto jId = djinni::String::fromCpp(env, r.structuredAppend.id);
    auto jEci = intArray(env, eci);
    auto jCorners = checked(env, env->NewDoubleArray(8));
    env->SetDoubleArrayRegion(jCorners.get(), 0, 8, corners);
    djinni::jniExceptionCheck(env);
    return checked(env, env->NewObject(cls.get(), ctor, jFields.get(), jBytes.get(), jText.get(), jIdentifier.get(),
                                       jId.get(), jEci.get(), jCorners.get()));
}

}  // namespace djinni_generated
