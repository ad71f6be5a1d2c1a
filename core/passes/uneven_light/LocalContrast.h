// SPDX-License-Identifier: Apache-2.0
// A gray image re-expressed against the light around each pixel, for the
// passes that read symbols under a shadow edge, a highlight or with little
// contrast: each pixel is set by how far it lies from the mean of the
// square of 2 radius + 1 pixels around it, in units of their spread, so a
// module keeps its class wherever the light across the symbol changes more
// slowly than over a few modules, and a faint symbol gets the contrast of a
// clean one. Where the spread is below a floor (a quiet zone, noise) pixels
// turn light, as the paper around a symbol is.
#pragma once

#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// How gray values enter the windows. Linear suits shadows and faint
// symbols; a highlight adds a share of the way to white, which takes the
// same share of every module's darkness (255 - v), so on the logarithm of
// the darkness it is an offset, as even light is on the gray values.
enum class LocalLight { Linear, Highlight };

// In place over the columns x0 .. x1 - 1 and rows y0 .. y1 - 1 (clipped to
// the image), whose pixels alone make the windows; radius in pixels (at
// least 1). Nothing changes for an empty rectangle.
void flattenLocalContrast(Image::GrayBuf& image, int radius, int x0, int y0, int x1, int y1,
                          LocalLight light = LocalLight::Linear);
// The whole image.
void flattenLocalContrast(Image::GrayBuf& image, int radius, LocalLight light = LocalLight::Linear);

}  // namespace Barcode
}  // namespace AztecCore
