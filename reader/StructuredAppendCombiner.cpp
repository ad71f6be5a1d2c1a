// SPDX-License-Identifier: Apache-2.0
#include "reader/StructuredAppendCombiner.h"

namespace ZELBarcodeReader {

// Collects the parts of one structured-append message by index and joins them when all are there.
// The first part accepted fixes the count and ID that later ones must match. Joined bytes and text
// stay empty until complete() holds.
StructuredAppendCombiner::Added StructuredAppendCombiner::add(const ReadResult& part) {
    const StructuredAppend& sa = part.structuredAppend;
    if (part.status != ReadStatus::Read || !sa.present() || sa.index < 1 || sa.index > sa.count)
        return Added::NotAPart;
    if (parts_.empty()) {
        count_ = sa.count;
        id_ = sa.id;
    } else if (sa.count != count_ || sa.id != id_) {
        return Added::OtherMessage;
    }
    const auto known = parts_.find(sa.index);
    // The part that came first stays in either case; only the message bytes are compared.
    if (known != parts_.end()) return known->second.bytes == part.bytes ? Added::Repeated : Added::Conflict;
    parts_.emplace(sa.index, part);
    return Added::Accepted;
}

bool StructuredAppendCombiner::complete() const {
    // Comparing sizes is enough, because add admits only indices 1 to count_ and the map holds
    // each once.
    return count_ > 0 && static_cast<int>(parts_.size()) == count_;
}

std::vector<int> StructuredAppendCombiner::missing() const {
    std::vector<int> out;
    for (int i = 1; i <= count_; ++i)
        if (parts_.find(i) == parts_.end()) out.push_back(i);
    return out;
}

std::vector<unsigned char> StructuredAppendCombiner::bytes() const {
    std::vector<unsigned char> out;
    if (!complete()) return out;
    // The map iterates by ascending index, so parts taken as 3, 1, 2 join as 1, 2, 3.
    for (const auto& p : parts_) out.insert(out.end(), p.second.bytes.begin(), p.second.bytes.end());
    return out;
}

std::string StructuredAppendCombiner::text() const {
    std::string out;
    if (!complete()) return out;
    for (const auto& p : parts_) out += p.second.text;
    return out;
}

}  // namespace ZELBarcodeReader
