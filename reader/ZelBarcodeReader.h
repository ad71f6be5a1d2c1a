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
    // ReadResult): the same search as recognize, which it never reads less
    // than, then reader-initialisation symbols and, where nothing else was
    // read, runes. The view is
    // borrowed; std::invalid_argument when its rows do not fit its size.
    ReadResult read(const ImageView& image);

    // Every symbol in the frame, each once, nearest the frame centre first:
    // those read (status Read) and those seen whose data did not read
    // (NotReadable), each with its corners. Where read() reads a symbol, it
    // is here with the same content (and corners, where read() gives them).
    // Further symbols are read as read()'s later passes read theirs, within
    // the same verification margin; the search gives up after a few
    // candidates that read nothing. Empty when nothing was found. The view
    // is borrowed; std::invalid_argument when its rows do not fit its size.
    std::vector<ReadResult> readAll(const ImageView& image);
    // The same for a whole photograph (its luminance): more candidates, and
    // the photograph search's start points too.
    std::vector<ReadResult> readAllPhoto(const ImageView& image);

    // A new reader. Readers hold no state; one reader may serve any number
    // of frames, and readers on different threads are independent.
    static std::shared_ptr<ZelBarcodeReader> create();
};

// Structured-append parts found in one image, joined: every complete
// message (all parts 1 .. count of one ID and count present, none of them
// twice with other bytes) becomes one result in place of its first part,
// bytes and text joined in index order, ECI segments moved to where their
// part starts, the identifier, metadata and corners of part 1, and
// structuredAppend.index 0 (count and ID kept). Parts of incomplete or
// conflicting messages and every other result stay as they are, in order.
// For readAll's results: combineStructuredAppend(reader->readAll(view)).
VORLIX_API std::vector<ReadResult> combineStructuredAppend(const std::vector<ReadResult>& results);

}  // namespace ZELBarcodeReader
