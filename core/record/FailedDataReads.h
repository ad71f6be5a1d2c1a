// SPDX-License-Identifier: Apache-2.0
// Codeword sequences of one frame whose correction failed, with the mode
// message they were read under. The correction of the same bits under the
// same mode message fails again, so a retry that samples the same bits can
// skip it: a symbol whose data does not read costs one correction per
// distinct sampling instead of one per attempt, and one sampling per
// distinct reading of the record (see sameAsFailedRead).
#pragma once

#include <climits>
#include <utility>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/RefitMemo.h"
#include "core/common/BitCyclicArray.h"
#include "reedsolomon/Syndromes.h"

namespace AztecCore {
namespace Barcode {

class FailedDataReads {
public:
    struct Key {
        AztecSubtype subtype;
        int layers, dataCodewords;
        std::vector<bool> bits;
        int maxCorrections;  // the most corrections the failed read would take
        bool operator==(const Key& other) const;
    };
    // the sequence as the correction would see it, before it corrects in place
    static Key keyOf(const BarCode& record, const Common::BitCyclicArray& sequence,
                     int maxCorrections = INT_MAX);

    // Whether the same sequence failed with at least as many corrections
    // allowed: then it fails again.
    bool contains(const Key& key) const;
    void add(Key key) { keys.push_back(std::move(key)); }

    // Whether a read of this record's data has failed in this frame with
    // everything the grid and data stages take from the record the same:
    // mode message (kind, layers, data codewords, orientation), centre,
    // mapping, sampling offset and grid start. Such a read samples the same
    // grid and fails again, so it is skipped before it samples.
    bool sameAsFailedRead(const BarCode& record) const;
    void addFailedRead(const BarCode& record) { reads.push_back(record); }
    // Whether a read of a symbol with this record's mode message (kind,
    // layers, data codewords) and its centre within `distance` px along
    // each axis has failed in this frame.
    bool failedNear(const BarCode& record, double distance) const;
    // Whether a read of any symbol centred within `distance` px of `centre`
    // along each axis has failed in this frame.
    bool failedAround(const Math::PointF& centre, double distance) const;

    // The frame's blocks and their syndromes: another sampling of a symbol
    // whose correction failed differs from it in a few codewords.
    Aztec::ReedSolomon::SyndromeMemo& syndromes() { return memo; }
    // The frame's refits whose data did not read.
    RefitMemo& refits() { return refitMemo; }

private:
    std::vector<Key> keys;
    std::vector<BarCode> reads;
    Aztec::ReedSolomon::SyndromeMemo memo;
    RefitMemo refitMemo;
};

}  // namespace Barcode
}  // namespace AztecCore
