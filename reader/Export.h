// SPDX-License-Identifier: Apache-2.0
// Marks the names the shared library exports; everything else is hidden.
#pragma once

#if defined(_WIN32)
#define VORLIX_API
#else
#define VORLIX_API __attribute__((visibility("default")))
#endif
