// SPDX-License-Identifier: Apache-2.0
// The one process-wide instance of a marshalling class C.
#pragma once

#include <memory>

namespace djinni {

// C is built by `allocate` (run from a registered class initializer at load)
// and lives until the process exits. C's constructor looks up its Java class
// and must leave nothing to delete through JNI at exit.
template <class C>
class JniClass {
public:
    // Builds the instance; exceptions of C's constructor propagate and leave
    // the instance missing.
    static void allocate() { instance() = std::make_unique<C>(); }

    // The instance, or null when loading did not build it. Borrowed.
    static const C* find() { return instance().get(); }

private:
    static std::unique_ptr<C>& instance() {
        static std::unique_ptr<C> s;
        return s;
    }
};

}  // namespace djinni
