// SPDX-License-Identifier: Apache-2.0
#include "core/passes/thermal_print/DottedGrid.h"

#include <utility>

#include "core/locate/VerifiedRead.h"
#include "core/passes/refit/GridRefit.h"
#include "core/passes/refit/ReferenceGridFit.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {
namespace {

// The data read under the mapping the corners give; on success the
// record holds the grid read and its nodes (every 16 modules from the
// centre) follow the mapping.
std::unique_ptr<std::vector<unsigned char>> readAt(const Image::GrayBuf& smoothed, BarCode& record,
                                                   const SymbolCorners& corners, DecodeBudget* budget) {
    const int SS = record.SS();
    std::vector<std::vector<bool>> grid = decideModules(sampleModules(smoothed, SS, corners));
    auto bytes = readGridVerified(record, grid, budget);
    if (!bytes) return bytes;
    // the budget keeps the grid with the data bits it corrected, for the reading
    record.clearRead();
    if (budget) budget->giveRead(record);
    else record.readGrid = std::move(grid);
    const double R = SS / 2;
    const Math::Transformation t = Math::LinearAlgebra::calc4PointsTransformation(
        Math::PointF(-R, -R), Math::PointF(R, -R), Math::PointF(R, R), Math::PointF(-R, R), corners.p[0],
        corners.p[1], corners.p[2], corners.p[3]);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const Math::PointF m(16.0 * (i - 10), 16.0 * (j - 10));
            t.transform(&m, &record.gridPoints[i][j]);
        }
    return bytes;
}

}  // namespace

std::unique_ptr<std::vector<unsigned char>> readDataOnBullseyeMapping(const Image::GrayBuf& smoothed,
                                                                      BarCode& record, DecodeBudget* budget) {
    if (!smoothed.isValid() || (record.subtype != AztecCompact && record.subtype != AztecFullrange)) return nullptr;
    // the fit costs more than a read; not worth making for a read the budget refuses
    if (budget && !budget->allows(record)) return nullptr;
    const int SS = record.SS();
    if (SS < 15 || SS > 151) return nullptr;
    const double R = SS / 2;
    const Math::PointF m[4] = {Math::PointF(-R, -R), Math::PointF(R, -R), Math::PointF(R, R), Math::PointF(-R, R)};
    SymbolCorners extrapolated;
    for (int k = 0; k < 4; ++k) record.moduleMapping.transform(&m[k], &extrapolated.p[k]);
    SymbolCorners followed;
    const bool full = record.subtype == AztecFullrange;
    if (full && fitToReferenceGrid(smoothed, SS, extrapolated, followed)) {
        auto bytes = readAt(smoothed, record, followed, budget);
        if (bytes) return bytes;
    }
    return readAt(smoothed, record, extrapolated, budget);
}

}  // namespace Barcode
}  // namespace AztecCore
