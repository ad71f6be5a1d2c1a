// SPDX-License-Identifier: Apache-2.0
#include "jni/NativeZelBarcodeReader.h"

#include <stdexcept>

#include "jni/support/JavaError.h"
#include "jni/support/JniClass.h"
#include "jni/support/JniClassInitializer.h"

namespace djinni_generated {
namespace {

const djinni::JniClassInitializer registration([] { djinni::JniClass<NativeZelBarcodeReader>::allocate(); });

// The instance is missing when its initializer failed at load (the proxy
// class could not be found); calls must then fail cleanly.
const NativeZelBarcodeReader& instance() {
    const NativeZelBarcodeReader* m = djinni::JniClass<NativeZelBarcodeReader>::find();
    if (m == nullptr) throw djinni::JavaError("java/lang/IllegalStateException", "reader binding not initialised");
    return *m;
}

}  // namespace

NativeZelBarcodeReader::NativeZelBarcodeReader()
    : JniInterface("xv/kalvent/zelbarcodereader/ZelBarcodeReader$CppProxy") {}

djinni::LocalRef<jobject> NativeZelBarcodeReader::fromCpp(JNIEnv* env, const CppType& reader) {
    if (!reader) throw std::invalid_argument("NativeZelBarcodeReader::fromCpp: null reader");
    return instance()._toJava(env, reader);
}

djinni::LocalRef<jobject> NativeZelBarcodeReader::fromCppOpt(JNIEnv* env, const CppType& reader) {
    if (!reader) return {};
    return instance()._toJava(env, reader);
}

}  // namespace djinni_generated
