// SPDX-License-Identifier: Apache-2.0
// The binding's exported functions called from a VM embedded in the test,
// which can run them before the load hook has built the binding.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "jni/support/Binary.h"
#include "jni/support/JavaError.h"
#include "jni/support/JniExceptionTranslation.h"
#include "jni/support/LocalRef.h"
#include "jni/support/String.h"

extern "C" {
// The test calls these by their exported symbol names, where JNI writes $ as _00024 and an
// underscore inside a name as _1. C linkage carries no parameter types, so a declaration that
// drifts from its definition still links and then passes wrong arguments.
jint JNI_OnLoad(JavaVM* vm, void*);
void JNI_OnUnload(JavaVM* vm, void*);
jobject Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_create(JNIEnv*, jclass);
void Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_nativeDestroy(JNIEnv*, jclass, jlong);
jstring Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognize(JNIEnv*, jobject, jlong,
                                                                                          jbyteArray, jint, jint);
}

namespace {

JavaVM* g_vm = nullptr;
// Valid only on the thread that created the VM, so tests using it must stay on that thread.
JNIEnv* g_env = nullptr;

class EmbeddedVm : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + VORLIX_READER_JAR;
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // the binding is linked into this program: the reader class loads no library
        options[2].optionString = const_cast<char*>("-Dxv.kalvent.zelbarcodereader.library=none");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 3;
        args.options = options;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
    }
};

// Registered during static initialisation, before the tests start; gtest takes ownership of the
// object and deletes it.
const ::testing::Environment* const vmEnvironment = ::testing::AddGlobalTestEnvironment(new EmbeddedVm);

// Takes the pending exception and describes it as "Class: message".
std::string takePending(JNIEnv* env) {
    // The local reference returned here outlives ExceptionClear. Clearing has to come before the
    // lookups below, which may not be made with an exception pending.
    jthrowable ex = env->ExceptionOccurred();
    if (ex == nullptr) return "(none)";
    env->ExceptionClear();
    jclass cls = env->GetObjectClass(ex);
    jclass classClass = env->FindClass("java/lang/Class");
    // Class.getName gives the dotted form, so expected texts read java.lang.X although FindClass
    // takes java/lang/X.
    auto name = static_cast<jstring>(
        env->CallObjectMethod(cls, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
    jclass throwable = env->FindClass("java/lang/Throwable");
    auto message = static_cast<jstring>(
        env->CallObjectMethod(ex, env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;")));
    std::string out;
    const char* n = env->GetStringUTFChars(name, nullptr);
    out += n;
    env->ReleaseStringUTFChars(name, n);
    out += ": ";
    // getMessage returns null for an exception without a message; the result then ends after the
    // colon and space.
    if (message != nullptr) {
        const char* m = env->GetStringUTFChars(message, nullptr);
        out += m;
        env->ReleaseStringUTFChars(message, m);
    }
    return out;
}

}  // namespace

// Runs first in this file: the load hook has not run yet, so the marshalling
// instance is missing and create must say so instead of dereferencing it.
TEST(EmbeddedVm, BindingBeforeAndAfterTheLoadHook) {
    ASSERT_NE(g_env, nullptr);
    JNIEnv* env = g_env;

    jobject none = Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_create(env, nullptr);
    EXPECT_EQ(none, nullptr);
    // Reading the exception also clears it, so the load hook below starts with none pending.
    EXPECT_EQ(takePending(env), "java.lang.IllegalStateException: reader binding not initialised");

    // 65542 is 0x00010006, the value of JNI_VERSION_1_6: 1 * 65536 + 6.
    EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), 65542);
    EXPECT_FALSE(env->ExceptionCheck());

    jobject proxy = Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_create(env, nullptr);
    // The streamed part is evaluated only when the assertion fails, so takePending runs just to
    // explain a null result.
    ASSERT_NE(proxy, nullptr) << takePending(env);
    jclass proxyClass = env->FindClass("xv/kalvent/zelbarcodereader/ZelBarcodeReader$CppProxy");
    ASSERT_NE(proxyClass, nullptr);
    EXPECT_TRUE(env->IsInstanceOf(proxy, proxyClass));
    const jlong handle = env->GetLongField(proxy, env->GetFieldID(proxyClass, "nativeRef", "J"));
    EXPECT_NE(handle, 0);

    // 16 bytes for a 4 x 4 frame, all zero as Java creates them, so there is no symbol to find.
    jbyteArray frame = env->NewByteArray(16);
    jstring text = Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognize(
        env, proxy, handle, frame, 4, 4);
    ASSERT_NE(text, nullptr) << takePending(env);
    // Finding nothing is an empty string, not null; null is what a failed call returns, together
    // with a pending exception.
    EXPECT_EQ(env->GetStringLength(text), 0);

    // The number in handle, and in the proxy's nativeRef, does not change here. The next call
    // passes it again and must be refused as stale rather than reach a destroyed reader.
    Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_nativeDestroy(env, nullptr, handle);
    EXPECT_EQ(Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_native_1recognize(env, proxy, handle,
                                                                                                frame, 4, 4),
              nullptr);
    EXPECT_EQ(takePending(env), "java.lang.IllegalStateException: reader handle is not live (already destroyed?)");
    // Destroying handle 0 does nothing and raises nothing.
    Java_xv_kalvent_zelbarcodereader_ZelBarcodeReader_00024CppProxy_nativeDestroy(env, nullptr, 0);
    EXPECT_FALSE(env->ExceptionCheck());

    // Comes last because it undoes the load hook; the tests below use only the conversion helpers,
    // not the exported functions.
    JNI_OnUnload(g_vm, nullptr);
}

// The conversions the results go through, on real Java objects: text decoded
// from UTF-8 with NewString, bytes copied unchanged in both directions
// (jbyte is signed; 0x80..0xFF must survive).
TEST(EmbeddedVm, ConversionsOnJavaObjects) {
    ASSERT_NE(g_env, nullptr);
    JNIEnv* env = g_env;
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case table[] = {
        {"", u""},
        {"caf\xE9", u"caf\uFFFD"},
        {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80", u"Zażółć 漢字 \U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NewStringUTF would not carry this
        {"A\xF0\x9F\x98Z", u"A\uFFFD\uFFFD\uFFFDZ"},
    };
    for (const Case& c : table) {
        djinni::LocalRef<jstring> s = djinni::String::fromCpp(env, c.bytes);
        ASSERT_TRUE(s);
        // Counts UTF-16 units, not characters: U+1F600 adds two.
        const jsize n = env->GetStringLength(s.get());
        std::u16string got(static_cast<size_t>(n), u'\0');
        // For the empty string n is 0 and nothing is copied; &got[0] is still valid there, as it
        // refers to the terminator.
        env->GetStringRegion(s.get(), 0, n, reinterpret_cast<jchar*>(&got[0]));
        EXPECT_EQ(got, c.text) << c.bytes;

        const std::vector<unsigned char> raw(c.bytes.begin(), c.bytes.end());
        djinni::LocalRef<jbyteArray> array = djinni::Binary::fromCpp(env, raw);
        ASSERT_TRUE(array);  // a zero-length array for "", never null
        EXPECT_EQ(env->GetArrayLength(array.get()), static_cast<jsize>(raw.size()));
        EXPECT_EQ(djinni::Binary::toCpp(env, array.get()), raw);
    }
    // The failure travels as a C++ exception only; no Java exception may be left pending at this
    // point.
    EXPECT_THROW(djinni::Binary::toCpp(env, nullptr), djinni::JavaError);
    EXPECT_FALSE(env->ExceptionCheck());
}

// Native exceptions reaching the binding: bad caller input becomes Java's
// IllegalArgumentException, other failures a RuntimeException, a JavaError
// its own class; the text passes unchanged.
TEST(EmbeddedVm, NativeExceptionsBecomeJavaExceptions) {
    ASSERT_NE(g_env, nullptr);
    JNIEnv* env = g_env;
    struct Case {
        std::function<void()> raise;
        std::string pending;
    };
    // invalid_argument and out_of_range both derive from logic_error, yet only the first maps to
    // IllegalArgumentException, so the translation must not test for the common base.
    const Case table[] = {
        {[] { throw std::invalid_argument("GrayBuf: no frame of 70000 x 70000"); },
         "java.lang.IllegalArgumentException: GrayBuf: no frame of 70000 x 70000"},
        {[] { throw std::out_of_range("index 9 of 4"); }, "java.lang.RuntimeException: index 9 of 4"},
        {[] { throw std::runtime_error("other"); }, "java.lang.RuntimeException: other"},
        {[] { throw djinni::JavaError("java/lang/NullPointerException", "frame is null"); },
         "java.lang.NullPointerException: frame is null"},
    };
    for (const Case& c : table) {
        try {
            c.raise();
        } catch (const std::exception&) {
            // Takes no exception argument, so it has to run inside the handler, while the caught
            // exception is still the current one.
            djinni::jniSetPendingFromCurrent(env, "test");
        }
        EXPECT_EQ(takePending(env), c.pending);
    }
}
