// SPDX-License-Identifier: Apache-2.0
// Class initializers registered by static objects and run once at load.
#pragma once

#include <functional>

namespace djinni {

// Registers `init` when constructed; objects of this type have static
// storage duration and are built during static initialisation, before the
// load hook calls runAll.
class JniClassInitializer {
public:
    explicit JniClassInitializer(std::function<void()> init);
    JniClassInitializer(const JniClassInitializer&) = delete;
    JniClassInitializer& operator=(const JniClassInitializer&) = delete;

    // Runs the registered initializers in registration order; the first
    // exception stops the rest and propagates.
    static void runAll();
};

}  // namespace djinni
