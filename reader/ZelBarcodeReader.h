// SPDX-License-Identifier: Apache-2.0
// vorlix: reads Aztec Code symbols from camera frames and photographs.
//
// Which entry point to use:
//   read(view)       a camera frame (gray or colour): the symbol nearest the
//                    centre, with everything it says (ReadResult).
//   readPhoto(view)  a photograph: the whole image is searched.
//   readAll(view), readAllPhoto(view)
//                    every symbol of a frame or a photograph.
//   recognize, recognizeRawData
//                    the compatible form: a gray frame's message bytes only,
//                    as earlier releases gave them. Their results never
//                    change; new code uses read().
//
// A frame for the compatible form is one byte per pixel, row after row from
// the top, each row `width` bytes from the left, without padding. Only the
// first width * height bytes are read, so a camera frame whose luminance
// plane comes first can be passed whole.
//
// Every entry point raises ReadError (a std::invalid_argument) for pixels
// that do not fit their sizes, and std::bad_alloc when memory runs out;
// whatever goes wrong later while reading gives an empty result.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reader/Export.h"
#include "reader/ImageView.h"
#include "reader/ReadError.h"
#include "reader/ReadOptions.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

class VORLIX_API ZelBarcodeReader {
public:
    virtual ~ZelBarcodeReader() {}

    // The compatible form. The message of the symbol nearest the frame
    // centre, its bytes one char each; empty when nothing was read. A width
    // or height of 0 or less gives an empty result. Raises only these, before
    // any reading starts:
    //   ReadError       a frame shorter than width * height, or a frame of
    //                   more than 2^31 - 1 pixels (the sizes are in the text);
    //   std::bad_alloc  no memory for the reader's copy of the frame.
    // Whatever goes wrong later while reading gives an empty result.
    virtual std::string recognize(const std::vector<unsigned char>& frame, int width, int height) = 0;
    // The same message as bytes.
    virtual std::vector<unsigned char> recognizeRawData(const std::vector<unsigned char>& frame,
                                                        int width, int height) = 0;

    // The entry point to use. Everything about the symbol nearest the frame
    // centre (see ReadResult): the same search as recognize, then
    // reader-initialisation symbols and, where nothing else was read, runes. A colour view is turned gray with the weights
    // the colour camera path uses. The view is borrowed. A width or height
    // of 0 or less gives an empty result (NothingFound), as recognize does;
    // ReadError when the pixels are null, a row's bytes exceed the stride,
    // the rows do not fit the size, or there are more than 2^31 - 1 pixels.
    // Strict verification (ReadOptions.h): a symbol recognize reads with
    // few check codewords may read here as NotReadable.
    ReadResult read(const ImageView& image);
    // The same with `options`; Verification::Standard accepts what recognize
    // accepts, and then never reads less than it.
    ReadResult read(const ImageView& image, const ReadOptions& options);

    // A photograph, searched as a whole: candidate positions and enlarged
    // crops of them, within a fixed budget of work per call. Gray or colour;
    // the same empty results and errors as read. Where the search reads a
    // symbol from an enlarged crop, the result holds its message bytes as
    // `text` in ISO 8859-1 (textExact false) and no symbol metadata.
    ReadResult readPhoto(const ImageView& image);
    // The same with `options`: strict sizes its rule to the reads one
    // photograph may make; Verification::Standard accepts what the
    // photograph search always has.
    ReadResult readPhoto(const ImageView& image, const ReadOptions& options);

    // Every symbol in the frame, each once, nearest the frame centre first:
    // those read (status Read) and those seen whose data did not read
    // (NotReadable), each with its corners. Where read() reads a symbol, it
    // is here with the same content (and corners, where read() gives them).
    // Further symbols are read as read()'s later passes read theirs, within
    // the same verification margin; the search gives up after a few
    // candidates that read nothing. Empty when nothing was found. Gray or
    // colour; the view is borrowed; the same empty results and errors as
    // read.
    // Strict by default: its first result is read()'s, under the same options.
    std::vector<ReadResult> readAll(const ImageView& image);
    std::vector<ReadResult> readAll(const ImageView& image, const ReadOptions& options);
    // The same for a whole photograph (its luminance): more candidates, and
    // the photograph search's start points too.
    std::vector<ReadResult> readAllPhoto(const ImageView& image);
    std::vector<ReadResult> readAllPhoto(const ImageView& image, const ReadOptions& options);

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
