// SPDX-License-Identifier: Apache-2.0
// Joins the parts of a structured-append message read in any order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reader/Export.h"
#include "reader/ReadResult.h"

namespace ZELBarcodeReader {

class VORLIX_API StructuredAppendCombiner {
public:
    enum class Added {
        Accepted,
        Repeated,     // that index had arrived already with the same bytes
        NotAPart,     // no structured-append header, or the result was not read
        OtherMessage, // another ID or count than the parts so far
        Conflict,     // that index had arrived already with other bytes
    };

    // Takes a read result; only parts of one message (same ID and count as
    // the first one taken) are kept.
    Added add(const ReadResult& part);

    bool complete() const;
    // Indices 1 .. count not yet taken; empty before the first part.
    std::vector<int> missing() const;
    // The message bytes and UTF-8 text, parts joined in index order; empty
    // until complete.
    std::vector<unsigned char> bytes() const;
    std::string text() const;

    int count() const { return count_; }
    const std::string& id() const { return id_; }

private:
    int count_ = 0;
    std::string id_;
    std::map<int, ReadResult> parts_;
};

}  // namespace ZELBarcodeReader
