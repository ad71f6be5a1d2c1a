// SPDX-License-Identifier: Apache-2.0
// The Java VM the library was loaded into, and environments of its threads.
#pragma once

#include <jni.h>

namespace djinni {

// Stores `vm` (borrowed; it outlives the library) and runs every registered
// class initializer once, in registration order. The first initializer that
// throws stops the rest; its exception reaches the caller.
void jniInit(JavaVM* vm);

// Forgets the stored VM. Proxies, handles and class references stay.
void jniShutdown();

// The environment of the calling thread, which must be attached already.
// Throws std::logic_error when there is no VM or the thread is not attached.
JNIEnv* jniGetThreadEnv();

}  // namespace djinni
