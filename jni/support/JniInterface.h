// SPDX-License-Identifier: Apache-2.0
// Marshalling of a native interface I to its Java proxy class.
#pragma once

#include <jni.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "jni/support/JniPendingException.h"
#include "jni/support/JniVm.h"
#include "jni/support/LocalRef.h"
#include "jni/support/ProxyCache.h"

namespace djinni {

// Self is the marshalling class (built once, by JniClass<Self>::allocate).
// The proxy class needs a constructor "(J)V" taking the handle address and a
// field "nativeRef" of type long. The class reference is a global reference
// held for the life of the process and never deleted, so nothing touches JNI
// when the instance is destroyed at exit.
template <class I, class Self>
class JniInterface {
public:
    JniInterface(const JniInterface&) = delete;
    JniInterface& operator=(const JniInterface&) = delete;

protected:
    // Looks the proxy class up on the calling thread (attached to the VM);
    // throws JniPendingException when the class or a member is missing.
    explicit JniInterface(const char* proxyClassName) {
        JNIEnv* env = jniGetThreadEnv();
        LocalRef<jclass> local(env, env->FindClass(proxyClassName));
        jniExceptionCheck(env);
        if (!local) throw std::runtime_error(std::string("class not found: ") + proxyClassName);
        m_ctor = env->GetMethodID(local.get(), "<init>", "(J)V");
        jniExceptionCheck(env);
        m_nativeRef = env->GetFieldID(local.get(), "nativeRef", "J");
        jniExceptionCheck(env);
        m_class = static_cast<jclass>(env->NewGlobalRef(local.get()));
        jniExceptionCheck(env);
        if (m_class == nullptr) throw std::runtime_error("no global reference for the proxy class");
    }
    ~JniInterface() = default;

    jfieldID _nativeRefField() const { return m_nativeRef; }

    // The Java proxy of `object` (non-null): the live one if any, else a new
    // one. Throws JniPendingException if Java failed to build it.
    LocalRef<jobject> _toJava(JNIEnv* env, const std::shared_ptr<I>& object) const {
        jobject proxy = ProxyCache::get(
            env, std::static_pointer_cast<void>(object), std::type_index(typeid(I)),
            [this](JNIEnv* e, jlong handle) { return e->NewObject(m_class, m_ctor, handle); });
        return LocalRef<jobject>(env, proxy);
    }

private:
    jclass m_class = nullptr;
    jmethodID m_ctor = nullptr;
    jfieldID m_nativeRef = nullptr;
};

}  // namespace djinni
