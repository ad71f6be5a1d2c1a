// SPDX-License-Identifier: Apache-2.0
#include "jni/support/ProxyCache.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "jni/support/JavaError.h"
#include "jni/support/JniPendingException.h"

namespace djinni {
namespace {

struct Handle {
    std::shared_ptr<void> object;
    std::type_index type;
    jweak proxy = nullptr;  // weak global reference; null while being built
};

// Handles are keyed by their address, which is what Java holds; objects map
// to the handle of their current proxy.
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Handle>> handles;
    std::unordered_map<const void*, Handle*> byObject;
};

Cache& cache() {
    static Cache c;
    return c;
}

// 0 (never a handle) for values no pointer can have: on 32-bit targets a
// long with high bits set must not alias a live handle.
std::uintptr_t keyOf(jlong address) {
    const auto wide = static_cast<std::uint64_t>(address);
    if (wide > UINTPTR_MAX) return 0;
    return static_cast<std::uintptr_t>(wide);
}

jlong addressOf(const Handle* h) {
    return static_cast<jlong>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)));
}

}  // namespace

jobject ProxyCache::get(JNIEnv* env, const std::shared_ptr<void>& object, std::type_index type,
                        const ProxyFactory& makeProxy) {
    Cache& c = cache();
    // The lock is held while Java builds the proxy so that two threads asking
    // for the same object get the same proxy. The proxy's constructor must
    // not call back into this cache.
    std::lock_guard<std::mutex> lock(c.mutex);
    auto found = c.byObject.find(object.get());
    if (found != c.byObject.end() && found->second->type == type) {
        jobject live = env->NewLocalRef(found->second->proxy);
        if (live != nullptr) return live;
        // That proxy was collected before its handle was destroyed; the
        // handle stays until its destroy arrives, the object gets a new one.
    }

    auto handle = std::make_unique<Handle>(Handle{object, type, nullptr});
    Handle* h = handle.get();
    c.handles.emplace(reinterpret_cast<std::uintptr_t>(h), std::move(handle));
    const auto forget = [&] { c.handles.erase(reinterpret_cast<std::uintptr_t>(h)); };

    jobject proxy = makeProxy(env, addressOf(h));
    if (proxy == nullptr || env->ExceptionCheck()) {
        if (proxy != nullptr) env->DeleteLocalRef(proxy);
        forget();
        jniExceptionCheck(env);
        throw std::runtime_error("Java proxy construction returned null");
    }
    h->proxy = env->NewWeakGlobalRef(proxy);
    if (h->proxy == nullptr) {
        env->DeleteLocalRef(proxy);
        forget();
        jniExceptionCheck(env);
        throw std::runtime_error("no weak global reference for the Java proxy");
    }
    c.byObject[object.get()] = h;
    return proxy;
}

std::shared_ptr<void> ProxyCache::lookup(jlong handleAddress, std::type_index type) {
    if (handleAddress == 0) throw JavaError("java/lang/IllegalStateException", "reader handle is zero");
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto found = c.handles.find(keyOf(handleAddress));
    if (found == c.handles.end() || found->second->type != type) {
        throw JavaError("java/lang/IllegalStateException", "reader handle is not live (already destroyed?)");
    }
    return found->second->object;
}

void ProxyCache::destroy(JNIEnv* env, jlong handleAddress) {
    if (handleAddress == 0) return;
    std::unique_ptr<Handle> dead;
    {
        Cache& c = cache();
        std::lock_guard<std::mutex> lock(c.mutex);
        auto found = c.handles.find(keyOf(handleAddress));
        if (found == c.handles.end()) return;
        dead = std::move(found->second);
        c.handles.erase(found);
        auto entry = c.byObject.find(dead->object.get());
        if (entry != c.byObject.end() && entry->second == dead.get()) c.byObject.erase(entry);
    }
    // Outside the lock: the object's destructor may take its time.
    if (dead->proxy != nullptr) env->DeleteWeakGlobalRef(dead->proxy);
}

size_t ProxyCache::liveHandles() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.handles.size();
}

}  // namespace djinni
