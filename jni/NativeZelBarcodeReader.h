// SPDX-License-Identifier: Apache-2.0
// Marshalling of ZelBarcodeReader to its Java proxy
// xv.kalvent.zelbarcodereader.ZelBarcodeReader.CppProxy.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/support/JniInterface.h"
#include "jni/support/LocalRef.h"
#include "reader/ZelBarcodeReader.h"

namespace djinni_generated {

// One instance per process, built at load (registered with the class
// initializers) and kept until exit. Java never hands a reader to native
// code, so there is no conversion in that direction.
class NativeZelBarcodeReader final
    : public djinni::JniInterface<ZELBarcodeReader::ZelBarcodeReader, NativeZelBarcodeReader> {
public:
    using CppType = std::shared_ptr<ZELBarcodeReader::ZelBarcodeReader>;

    NativeZelBarcodeReader();

    // The Java proxy of `reader` as a local reference the caller owns.
    // fromCpp refuses a null reader (std::invalid_argument); fromCppOpt
    // gives a null reference for it.
    static djinni::LocalRef<jobject> fromCpp(JNIEnv* env, const CppType& reader);
    static djinni::LocalRef<jobject> fromCppOpt(JNIEnv* env, const CppType& reader);
};

}  // namespace djinni_generated
