// SPDX-License-Identifier: Apache-2.0
// A caller's image view checked for an entry point and turned into the
// engine's images.
#pragma once

#include <memory>

#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"
#include "reader/ImageView.h"

namespace ZELBarcodeReader {

// False for a view without pixels (width or height 0 or less): the entry
// point gives an empty result. ReadError, its text opening with `entry`, for
// pixels that do not fit the view's sizes.
bool checkView(const ImageView& view, const char* entry);

// The pixels of a checked view in gray; colour through the weights of the
// colour camera path.
std::unique_ptr<AztecCore::Image::GrayBuf> grayOf(const ImageView& view);

// The pixels of a checked view in colour; gray in every channel.
std::unique_ptr<AztecCore::Image::RGBBuf> colourOf(const ImageView& view);

}  // namespace ZELBarcodeReader
