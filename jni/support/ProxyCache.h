// SPDX-License-Identifier: Apache-2.0
// One Java proxy per live native object, and the handles the proxies hold.
#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <typeindex>

namespace djinni {

// A handle owns one reference to a native object and, while it lives, the
// cache entry that maps the object to its Java proxy. The Java proxy holds
// the handle's address as a `long`. Handles are made and deleted only by
// ProxyCache; the cache keeps a registry of the live ones, so a zero, stale
// or foreign address is refused instead of dereferenced.
class ProxyCache {
public:
    // Builds a Java proxy around a handle address (a local reference), or
    // returns null with a Java exception pending.
    using ProxyFactory = std::function<jobject(JNIEnv*, jlong handleAddress)>;

    // The Java proxy of `object` (non-null) as a new local reference: the
    // cached one while it is still reachable, else a new one built by
    // `makeProxy` around a new handle that shares ownership of `object`.
    // Throws JniPendingException when building the proxy failed.
    static jobject get(JNIEnv* env, const std::shared_ptr<void>& object, std::type_index type,
                       const ProxyFactory& makeProxy);

    // The object a live handle of `type` owns (a new shared reference, so a
    // concurrent destroy cannot free it under the caller). Throws JavaError
    // (java/lang/IllegalStateException) for a zero, destroyed or foreign
    // handle.
    static std::shared_ptr<void> lookup(jlong handleAddress, std::type_index type);

    // Deletes a live handle: releases its object reference and its cache
    // entry. Zero and addresses that are not live handles are ignored.
    static void destroy(JNIEnv* env, jlong handleAddress);

    // Number of live handles (for tests and diagnostics).
    static size_t liveHandles();
};

// The native object behind a proxy's handle, as the interface type I.
template <class I>
std::shared_ptr<I> objectFromHandleAddress(jlong handleAddress) {
    return std::static_pointer_cast<I>(ProxyCache::lookup(handleAddress, std::type_index(typeid(I))));
}

}  // namespace djinni
