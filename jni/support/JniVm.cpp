// SPDX-License-Identifier: Apache-2.0
#include "jni/support/JniVm.h"

#include <atomic>
#include <stdexcept>

#include "jni/support/JniClassInitializer.h"

namespace djinni {
namespace {

// Keeps the Java VM pointer, set by jniInit and cleared by jniShutdown, through which a thread
// finds its own JNIEnv.
std::atomic<JavaVM*> g_vm{nullptr};

}  // namespace

void jniInit(JavaVM* vm) {
    // Stored first because class initializers may call jniGetThreadEnv, which throws while the
    // pointer is null.
    g_vm.store(vm);
    JniClassInitializer::runAll();
}

void jniShutdown() { g_vm.store(nullptr); }

JNIEnv* jniGetThreadEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) throw std::logic_error("no Java VM: the library is not loaded by Java");
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK || env == nullptr) {
        throw std::logic_error("the calling thread is not attached to the Java VM");
    }
    return static_cast<JNIEnv*>(env);
}

}  // namespace djinni
