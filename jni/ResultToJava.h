// SPDX-License-Identifier: Apache-2.0
// ReadResult -> xv.kalvent.zelbarcodereader.Result.
#pragma once

#include <jni.h>

#include "jni/support/LocalRef.h"
#include "reader/ReadResult.h"

namespace djinni_generated {

// A new Result object; throws JniPendingException when Java cannot build it.
djinni::LocalRef<jobject> resultToJava(JNIEnv* env, const ZELBarcodeReader::ReadResult& r);

}  // namespace djinni_generated
