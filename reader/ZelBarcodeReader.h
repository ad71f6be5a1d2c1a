// SPDX-License-Identifier: Apache-2.0
// vorlix: reads Aztec Code symbols from gray camera frames.
//
// A frame is one byte per pixel, row after row from the top, each row `width`
// bytes from the left, without padding. Only the first width * height bytes
// are read, so a camera frame whose luminance plane comes first can be passed
// whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reader/ImageView.h"
#include "reader/ReadOptions.h"
#include "reader/ReadResult.h"

#if defined(_WIN32)
#define VORLIX_API
#else
#define VORLIX_API __attribute__((visibility("default")))
#endif

namespace ZELBarcodeReader {

class VORLIX_API ZelBarcodeReader {
public:
    virtual ~ZelBarcodeReader() {}

    // The message of the symbol nearest the frame centre, its bytes one char
    // each; empty when nothing was read. A width or height of 0 or less gives
    // an empty result. Raises only these, before any reading starts:
    //   std::invalid_argument  a frame shorter than width * height, or a
    //                          frame of more than 2^31 - 1 pixels (the sizes
    //                          are in the text);
    //   std::bad_alloc         no memory for the reader's copy of the frame.
    // Whatever goes wrong later while reading gives an empty result.
    virtual std::string recognize(const std::vector<unsigned char>& frame, int width, int height) = 0;
    // The same message as bytes.
    virtual std::vector<unsigned char> recognizeRawData(const std::vector<unsigned char>& frame,
                                                        int width, int height) = 0;

    // Everything about the symbol nearest the frame centre (see
    // ReadResult): the same search as recognize, then reader-initialisation
    // symbols and, where nothing else was read, runes. The view is
    // borrowed; std::invalid_argument when its rows do not fit its size.
    // Strict verification (ReadOptions.h): a symbol recognize reads with
    // few check codewords may read here as NotReadable.
    ReadResult read(const ImageView& image);
    // The same with `options`; Verification::Standard accepts what recognize
    // accepts, and then never reads less than it.
    ReadResult read(const ImageView& image, const ReadOptions& options);

    // A new reader. Readers hold no state; one reader may serve any number
    // of frames, and readers on different threads are independent.
    static std::shared_ptr<ZelBarcodeReader> create();
};

}  // namespace ZELBarcodeReader
