// SPDX-License-Identifier: Apache-2.0
// Ownership of a JNI local reference.
#pragma once

#include <jni.h>

namespace djinni {

// Deletes the local reference when it goes out of scope, unless release()
// hands it on (to Java, as a native method's result). Local references
// belong to one thread; so does a LocalRef.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() { reset(); }
    LocalRef(LocalRef&& o) noexcept : m_env(o.m_env), m_ref(o.release()) {}
    LocalRef& operator=(LocalRef&& o) noexcept {
        if (this != &o) {
            reset();
            m_env = o.m_env;
            m_ref = o.release();
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

    // Gives up ownership; the caller now owns the reference.
    T release() {
        T r = m_ref;
        m_ref = nullptr;
        return r;
    }

    void reset() {
        if (m_ref != nullptr) m_env->DeleteLocalRef(m_ref);
        m_ref = nullptr;
    }

private:
    JNIEnv* m_env = nullptr;
    T m_ref = nullptr;
};

}  // namespace djinni
