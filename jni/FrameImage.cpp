// SPDX-License-Identifier: Apache-2.0
#include "jni/FrameImage.h"

#include <cstdint>
#include <string>

#include "jni/DirectBuffer.h"
#include "jni/support/JavaError.h"
#include "reader/ImageView.h"
#include "reader/ViewImages.h"

namespace djinni_generated {
namespace {

using AztecCore::Image::GrayBuf;
using ZELBarcodeReader::ImageView;

// The array pinned for as long as the copy into the gray image takes.
class PinnedArray {
public:
    // If pinning fails the constructor throws, and the destructor of an object that was never
    // completed does not run, so nothing is released that was not pinned.
    PinnedArray(JNIEnv* env, jbyteArray array)
        : m_env(env), m_array(array), m_data(env->GetPrimitiveArrayCritical(array, nullptr)) {
        if (!m_data) throw djinni::JavaError("java/lang/OutOfMemoryError", "frame array could not be pinned");
    }
    // JNI_ABORT drops the pinned bytes without writing them back, which suits an array that is
    // only read. Running in the destructor, the release also happens when the copy throws.
    ~PinnedArray() { m_env->ReleasePrimitiveArrayCritical(m_array, m_data, JNI_ABORT); }
    // A copied object would release the same pin a second time.
    PinnedArray(const PinnedArray&) = delete;
    PinnedArray& operator=(const PinnedArray&) = delete;
    const unsigned char* data() const { return static_cast<const unsigned char*>(m_data); }

private:
    JNIEnv* m_env;
    jbyteArray m_array;
    void* m_data;
};

// Copies no pixels. The length must not be negative here, since the cast to size_t would turn -1
// into a huge size; checkSizes refuses that first.
ImageView viewOf(const unsigned char* rows, const FrameSizes& s) {
    return ImageView::gray(rows, static_cast<size_t>(s.length), ZELBarcodeReader::Width{s.width},
                           ZELBarcodeReader::Height{s.height}, ZELBarcodeReader::RowStride{s.rowStride});
}

// The bytes at offset lie in the storage, and the sizes hold rows within
// them as C++'s `entry` checks them; false for no pixels.
bool checkSizes(const char* entry, const char* storage, int64_t capacity, const FrameSizes& s) {
    // Builds the exception and leaves the throw to the caller, so each check reads as one line.
    const auto refuse = [entry](const std::string& why) {
        return djinni::JavaError("java/lang/IllegalArgumentException", std::string(entry) + ": " + why);
    };
    if (s.offset < 0) throw refuse("offset " + std::to_string(s.offset) + " is negative");
    if (s.length < 0) throw refuse("length " + std::to_string(s.length) + " is negative");
    // Summed in 64 bits, because offset 2147483647 plus length 1 does not fit a jint. With a
    // capacity of 100, offset 40 and length 60 pass and length 61 is refused.
    if (static_cast<int64_t>(s.offset) + s.length > capacity)
        throw refuse("offset " + std::to_string(s.offset) + " and length " + std::to_string(s.length) +
                     " reach past the end of the " + storage + " of " + std::to_string(capacity) + " bytes");
    // checkView looks at the pointer for null only; an array's bytes are
    // pinned once the sizes have passed
    static const unsigned char notYetRead = 0;
    // The view covers only the length bytes, so rows that would fit the whole storage but not this
    // part are still refused.
    return ZELBarcodeReader::checkView(viewOf(&notYetRead, s), entry);
}

// Relies on checkSizes having returned true for the same sizes; nothing is checked again here.
std::unique_ptr<GrayBuf> grayCopy(const unsigned char* storage, const FrameSizes& s) {
    return std::make_unique<GrayBuf>(storage + s.offset, s.width, s.height, s.rowStride);
}

}  // namespace

std::unique_ptr<GrayBuf> grayFrameOfArray(JNIEnv* env, const char* entry, jbyteArray array, const FrameSizes& sizes) {
    if (array == nullptr) throw djinni::JavaError("java/lang/NullPointerException", "frame is null");
    // Runs before pinning because no other JNI call may be made between the critical get and its
    // release, and GetArrayLength is one.
    if (!checkSizes(entry, "array", env->GetArrayLength(array), sizes)) return nullptr;
    // The local lives until the return value has been built, so the bytes stay pinned through the
    // whole copy and are released right after it.
    const PinnedArray pinned(env, array);
    return grayCopy(pinned.data(), sizes);
}

std::unique_ptr<GrayBuf> grayFrameOfBuffer(JNIEnv* env, const char* entry, jobject buffer, const FrameSizes& sizes) {
    jlong capacity = 0;
    const unsigned char* base = directBufferOf(env, buffer, capacity);
    // The capacity was set by directBufferOf, which has already refused null and non-direct
    // buffers.
    if (!checkSizes(entry, "buffer", capacity, sizes)) return nullptr;
    return grayCopy(base, sizes);
}

ZELBarcodeReader::ReadOptions readOptionsOf(jint verification) {
    ZELBarcodeReader::ReadOptions options;
    switch (verification) {
        case 0:
            options.verification = ZELBarcodeReader::Verification::Strict;
            break;
        case 1:
            options.verification = ZELBarcodeReader::Verification::Standard;
            break;
        // Also takes negative values, and an ordinal added on the Java side without a case here.
        default:
            throw djinni::JavaError("java/lang/IllegalArgumentException",
                                    "verification " + std::to_string(verification) + " is none of Verification's");
    }
    return options;
}

}  // namespace djinni_generated
