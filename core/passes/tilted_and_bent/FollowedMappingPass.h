// SPDX-License-Identifier: Apache-2.0
// The followed-mapping pass: the data of a symbol whose mode message read,
// sampled under the mapping followed out from its bullseye one layer at a
// time (ProjectiveMapping.h), which keeps to a page tilted far beyond what
// the bullseye's own mapping extrapolates over, and bends with a bent page
// or a can. It runs after every other pass found nothing readable, and
// accepts a data read only within the verification margin.
#pragma once

#include <memory>
#include <vector>

#include "core/image/GrayBuf.h"
#include "core/locate/BarCodeReader.h"
#include "core/record/BarCode.h"
#include "core/record/DecodeBudget.h"

namespace AztecCore {
namespace Barcode {

// New bytes or null; `record` (a mode message read) is left as it was.
// With `budget` (borrowed), the read spends from it and the fit starts only
// while its budget for fits allows one.
std::unique_ptr<std::vector<unsigned char>> readFollowedData(const Image::GrayBuf& gray, const BarCode& record,
                                                             DecodeBudget* budget = nullptr);

// A symbol whose bullseye the centre stage did not read, seen steeply: the
// likeliest ring structures of the frame measured by rays from their
// centres (RayBullseye.h), the mapping fitted to the rings' edges, the mode
// message read under it and the data as readFollowedData reads it. New
// bytes or null; on success `read` describes the symbol. The engine lends
// its frame and scratch.
std::unique_ptr<std::vector<unsigned char>> readSteepSymbol(BarCodeReader& engine, BarCode& read,
                                                            DecodeBudget* budget = nullptr);

}  // namespace Barcode
}  // namespace AztecCore
