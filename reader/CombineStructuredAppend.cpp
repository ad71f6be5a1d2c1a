// SPDX-License-Identifier: Apache-2.0
#include "reader/ZelBarcodeReader.h"

#include <map>
#include <utility>

#include "reader/StructuredAppendCombiner.h"

namespace ZELBarcodeReader {

// Joins structured-append parts in two passes over the results. The first feeds each read part to
// a combiner for its ID and count and notes conflicts; the second copies the results out in order,
// putting one joined result where a finished message first shows up. The second pass needs the
// first to be over, since the last result can still complete a message or spoil it.
std::vector<ReadResult> combineStructuredAppend(const std::vector<ReadResult>& results) {
    // one combiner per message, keyed as the combiner tells messages apart
    std::map<std::pair<std::string, int>, StructuredAppendCombiner> messages;
    std::map<std::pair<std::string, int>, bool> conflicting;
    for (const ReadResult& r : results) {
        if (r.status != ReadStatus::Read || !r.structuredAppend.present()) continue;
        const auto key = std::make_pair(r.structuredAppend.id, r.structuredAppend.count);
        // The mark stays once set, so parts added later without conflict cannot clear it.
        if (messages[key].add(r) == StructuredAppendCombiner::Added::Conflict) conflicting[key] = true;
    }
    std::vector<ReadResult> out;
    std::map<std::pair<std::string, int>, bool> placed;
    for (const ReadResult& r : results) {
        const auto key = std::make_pair(r.structuredAppend.id, r.structuredAppend.count);
        const auto m = messages.find(key);
        const bool joined = r.status == ReadStatus::Read && r.structuredAppend.present() && m != messages.end() &&
                            m->second.complete() && !conflicting[key];
        if (!joined) {
            out.push_back(r);
            continue;
        }
        // With input part 2, another symbol, part 1, the output is the joined result, then the
        // other symbol.
        if (placed[key]) continue;
        placed[key] = true;
        ReadResult whole;
        std::vector<EciSegment> segments;
        bool exact = true;
        for (int index = 1; index <= key.second; ++index) {
            for (const ReadResult& p : results) {
                if (p.status != ReadStatus::Read || p.structuredAppend.id != key.first ||
                    p.structuredAppend.count != key.second || p.structuredAppend.index != index)
                    continue;
                if (index == 1) whole = p;
                // each part's segments, moved to where its bytes start in the whole
                const size_t offset = index == 1 ? 0 : whole.bytes.size();
                // The offset is taken before this append: parts of 10 and 5 bytes put part 2's
                // segments at 10 and part 3's at 15.
                if (index > 1) whole.bytes.insert(whole.bytes.end(), p.bytes.begin(), p.bytes.end());
                for (EciSegment e : p.eciSegments) segments.push_back({e.eci, e.start + offset});
                exact = exact && p.textExact;
                // A repeated part counts once, by its first occurrence.
                break;
            }
        }
        whole.text = m->second.text();
        whole.eciSegments = segments;
        whole.textExact = exact;
        whole.structuredAppend.index = 0;
        out.push_back(whole);
    }
    return out;
}

}  // namespace ZELBarcodeReader
