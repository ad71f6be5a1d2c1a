// SPDX-License-Identifier: Apache-2.0
#include "jni/support/JniClassInitializer.h"

#include <mutex>
#include <utility>
#include <vector>

namespace djinni {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::function<void()>> initializers;
};

// Function-local so that registrations from any translation unit's static
// initialisation find it built, whatever the order of those units.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

JniClassInitializer::JniClassInitializer(std::function<void()> init) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.initializers.push_back(std::move(init));
}

void JniClassInitializer::runAll() {
    std::vector<std::function<void()>> todo;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        todo = r.initializers;
    }
    for (const auto& init : todo) init();
}

}  // namespace djinni
