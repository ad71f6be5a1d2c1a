// SPDX-License-Identifier: Apache-2.0
// Which failed reads of a frame count as the same symbol for the passes that
// leave bullseyes the centre stage found to the passes before them: the same
// mode message near the same centre, or any failed read near a centre.
#include <gtest/gtest.h>

#include "core/record/FailedDataReads.h"

namespace {

using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::AztecFullrange;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::FailedDataReads;
using AztecCore::Math::PointF;

BarCode symbol(AztecCore::Barcode::AztecSubtype kind, int layers, int dataCodewords, double x, double y) {
    BarCode r;
    r.subtype = kind;
    r.layers = layers;
    r.dataCodewords = dataCodewords;
    r.keyPoints[0] = PointF(x, y);
    return r;
}

TEST(FailedDataReads, SameSymbolNearAFailedRead) {
    FailedDataReads failed;
    failed.addFailedRead(symbol(AztecFullrange, 32, 4, 320, 240));
    const struct {
        const char* what;
        BarCode record;
        double distance;
        bool near, around;
    } cases[] = {
        {"the same read", symbol(AztecFullrange, 32, 4, 320, 240), 3, true, true},
        {"within the distance on both axes", symbol(AztecFullrange, 32, 4, 322.5, 237.5), 3, true, true},
        {"at the distance", symbol(AztecFullrange, 32, 4, 323, 243), 3, true, true},
        {"beyond it along x", symbol(AztecFullrange, 32, 4, 323.5, 240), 3, false, false},
        {"beyond it along y", symbol(AztecFullrange, 32, 4, 320, 236.5), 3, false, false},
        {"other layers", symbol(AztecFullrange, 31, 4, 320, 240), 3, false, true},
        {"other data codewords", symbol(AztecFullrange, 32, 5, 320, 240), 3, false, true},
        {"compact", symbol(AztecCompact, 32, 4, 320, 240), 3, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failed.failedNear(c.record, c.distance), c.near) << c.what;
        EXPECT_EQ(failed.failedAround(c.record.keyPoints[0], c.distance), c.around) << c.what;
    }
    const FailedDataReads none;
    EXPECT_FALSE(none.failedNear(symbol(AztecFullrange, 32, 4, 320, 240), 3));
    EXPECT_FALSE(none.failedAround(PointF(320, 240), 3));
}

}  // namespace
