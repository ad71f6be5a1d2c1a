// SPDX-License-Identifier: Apache-2.0
#include "core/record/FailedDataReads.h"

#include <algorithm>
#include <cmath>

namespace AztecCore {
namespace Barcode {

// Remembers what failed to read so the same work is not repeated, at two levels. Before sampling,
// sameAsFailedRead compares a record with the stored failed reads. After sampling, keyOf turns the
// codeword bits into a key that contains looks up among the failed corrections. The two proximity
// tests scan the same stored reads by centre, within a tolerance. This operator matches the
// correction limit exactly, while contains accepts any limit at least as high.
bool FailedDataReads::Key::operator==(const Key& other) const {
    return subtype == other.subtype && layers == other.layers && dataCodewords == other.dataCodewords &&
           bits == other.bits && maxCorrections == other.maxCorrections;
}

FailedDataReads::Key FailedDataReads::keyOf(const BarCode& record, const Common::BitCyclicArray& sequence,
                                            int maxCorrections) {
    // The bits are copied one by one into storage of their own, so correcting the sequence in
    // place afterwards cannot change the key.
    Key key{record.subtype, record.layers, record.dataCodewords,
            std::vector<bool>(static_cast<size_t>(sequence.length())), maxCorrections};
    for (int i = 0; i < sequence.length(); ++i) key.bits[static_cast<size_t>(i)] = sequence.get(i);
    return key;
}

// A failure with up to 10 corrections allowed also rules out a retry with 5, but not one with 12,
// which might still succeed. The bits are compared last, so a differing mode message settles the
// test cheaply.
bool FailedDataReads::contains(const Key& key) const {
    return std::any_of(keys.begin(), keys.end(), [&](const Key& failed) {
        return failed.maxCorrections >= key.maxCorrections && failed.subtype == key.subtype &&
               failed.layers == key.layers && failed.dataCodewords == key.dataCodewords && failed.bits == key.bits;
    });
}

namespace {

// Exact comparison is deliberate: a mapping that differs in the last digit may sample other bits,
// so it counts as new.
bool sameMapping(const Math::Transformation& a, const Math::Transformation& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f && a.g == b.g &&
           a.h == b.h;
}

}  // namespace

bool FailedDataReads::sameAsFailedRead(const BarCode& record) const {
    return std::any_of(reads.begin(), reads.end(), [&](const BarCode& failed) {
        return failed.subtype == record.subtype && failed.layers == record.layers &&
               failed.dataCodewords == record.dataCodewords && failed.rotation == record.rotation &&
               failed.mirrored == record.mirrored && failed.gridStart == record.gridStart &&
               failed.sampleOffset == record.sampleOffset && failed.keyPoints[0].x == record.keyPoints[0].x &&
               failed.keyPoints[0].y == record.keyPoints[0].y &&
               sameMapping(failed.moduleMapping, record.moduleMapping);
    });
}

// The distance applies to each axis, so the area is a square with its edge included: at distance
// 5, an offset of (5, 5) still matches.
bool FailedDataReads::failedAround(const Math::PointF& c, double distance) const {
    return std::any_of(reads.begin(), reads.end(), [&](const BarCode& failed) {
        return std::fabs(failed.keyPoints[0].x - c.x) <= distance && std::fabs(failed.keyPoints[0].y - c.y) <= distance;
    });
}

bool FailedDataReads::failedNear(const BarCode& record, double distance) const {
    const Math::PointF c = record.keyPoints[0];
    return std::any_of(reads.begin(), reads.end(), [&](const BarCode& failed) {
        return failed.subtype == record.subtype && failed.layers == record.layers &&
               failed.dataCodewords == record.dataCodewords &&
               std::fabs(failed.keyPoints[0].x - c.x) <= distance && std::fabs(failed.keyPoints[0].y - c.y) <= distance;
    });
}

}  // namespace Barcode
}  // namespace AztecCore
