// SPDX-License-Identifier: Apache-2.0
// Every symbol of one image: the read of the image centre as read() makes
// it, then the second pass's attempt at each bullseye-like ring anywhere in
// the image (and in the image inverted, for light symbols on dark), each
// data read within the verification margin of the later passes.
#pragma once

#include <vector>

#include "core/image/GrayBuf.h"
#include "reader/ReadOptions.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

// How far the search beyond the centre read goes.
struct ReadAllBounds {
    int ringCandidates = 0;   // whole-image ring candidates looked at, per polarity
    int failedAttempts = 0;   // candidates that read nothing, per polarity, before it stops
    bool photoPositions = false;  // also the photograph search's candidate positions
};

// Camera frames: on a frame with nothing readable the failures cost about
// what read()'s own later passes do.
ReadAllBounds frameBounds();
// Whole photographs: more candidates and failures, and the photograph
// search's isolated regions as start points too.
ReadAllBounds photoBounds();

// The image is borrowed and never changed. Every symbol read or seen, each
// once, nearest the image centre first; read()'s symbol among them with its
// content wherever read() reads one. An exception of the search (memory
// running out included) ends it with what was found so far. `options` judge
// the centre read as read() does; the later candidates keep the later
// passes' margin under either policy.
std::vector<ReadResult> readAllGray(AztecCore::Image::GrayBuf& image, const ReadAllBounds& bounds,
                                    const ReadOptions& options = ReadOptions());

}  // namespace ZELBarcodeReader
