// SPDX-License-Identifier: Apache-2.0
// The bullseye search on a crop centred on a bullseye candidate, for the
// passes that prepare such a crop (inverted, padded, flattened ...): a few
// attempts at the crop's centre instead of the earlier passes' rings of
// start points, data accepted only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"
#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Barcode {

// `crop` is borrowed and read in place (its row selection is used). New
// message bytes, or null; on success `out` describes the symbol in crop
// coordinates. `readerInit` as readModulesVerified takes it.
std::unique_ptr<std::vector<unsigned char>> readCropVerified(Image::GrayBuf& crop, BarCode& out,
                                                             DecodeBudget* budget = nullptr, bool readerInit = false);

// Whether the attempts at the crop's centre whose windows reach a sixth of
// the crop's side from it read a mode message (no data is read): a cheap
// look at a crop of the bullseye alone, of which only that part need be
// prepared (ringCheckReach). `ring`, when given, receives the record of the
// mode message read.
bool ringReadsInCrop(Image::GrayBuf& crop, BarCode* ring = nullptr);
int ringCheckReach(int cropSide);

}  // namespace Barcode
}  // namespace AztecCore
