// SPDX-License-Identifier: Apache-2.0
// Writes an RGB picture as a PNG file.
#pragma once

#include <string>

#include "tools/annotate/Canvas.h"

namespace VorlixScan {
namespace Annotate {

// Whether this build can write PNG (libpng was found).
bool canWritePng();

// False with a one-line reason (the path and why it cannot be written).
bool writePng(const std::string& path, const Canvas& canvas, std::string& reason);

}  // namespace Annotate
}  // namespace VorlixScan
