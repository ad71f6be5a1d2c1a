// SPDX-License-Identifier: Apache-2.0
// The frame a read or readAll native is handed, checked as the C++ entry
// point checks its view and copied into the library's gray image, and the
// options the native takes in their Java form.
#pragma once

#include <jni.h>

#include <memory>

#include "core/image/GrayBuf.h"
#include "reader/ReadOptions.h"

namespace djinni_generated {

// Rows of `width` pixels `rowStride` bytes apart in the `length` bytes at
// `offset` of an array or direct buffer.
struct FrameSizes {
    jint offset = 0;
    jint length = 0;
    jint width = 0;
    jint height = 0;
    jint rowStride = 0;
};

// A new gray copy of the frame, read from `array` (pinned only for the copy,
// so no array stays pinned while the search runs) or from the direct buffer
// `buffer` in place. Null where width or height is 0 or less: the C++ entry
// point `entry` ("read", "readAll") reads nothing then. Throws before any
// byte is read:
//   NullPointerException      no array or buffer;
//   IllegalArgumentException  a buffer that is not direct, or offset and
//                             length outside the storage;
//   ReadError                 rows that do not fit the length bytes, with
//                             the text `entry` gives in C++ for them.
std::unique_ptr<AztecCore::Image::GrayBuf> grayFrameOfArray(JNIEnv* env, const char* entry, jbyteArray array,
                                                            const FrameSizes& sizes);
std::unique_ptr<AztecCore::Image::GrayBuf> grayFrameOfBuffer(JNIEnv* env, const char* entry, jobject buffer,
                                                             const FrameSizes& sizes);

// The options of a native's `verification`, the ordinal of Java's
// Verification (the order of C++'s); IllegalArgumentException for another.
ZELBarcodeReader::ReadOptions readOptionsOf(jint verification);

}  // namespace djinni_generated
