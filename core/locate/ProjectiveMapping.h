// SPDX-License-Identifier: Apache-2.0
// A module mapping followed out from the bullseye. The bullseye mapping is
// measured on a few modules; extrapolated over a steeply tilted page, a bent
// page or a can it is modules off at the symbol's edge. This one starts
// from the bullseye and the mode ring and grows one layer at a time, each
// step fitted to the module edges it can then see: on a full-range symbol
// the reference-grid lines are modules of known shade, like the bullseye,
// and anchor the fit wherever the data is too blurred to decide. The fit is
// a plane projective mapping first; where its residuals stay larger than a
// flat symbol leaves, a smooth bend of the module coordinates (cubic in
// them) is fitted with it.
//
//   module (u, v) --bend--> (u', v') --plane--> image
//   (0, 0): the centre module; u, v as in the record's moduleMapping
#pragma once

#include <array>
#include <vector>

#include "core/image/GrayBuf.h"
#include "core/math/PointF.h"
#include "core/math/Transformation.h"
#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

struct ProjectiveMapping {
    // quadratic and cubic monomials of (u, v) / reach
    static constexpr int bendTerms = 7;

    Math::Transformation plane;  // bent module coordinates -> image
    double reach = 1;            // modules; the unit of the bend terms
    std::array<double, bendTerms> bendU{}, bendV{};  // modules at u, v = reach
    bool bent = false;           // the bend terms were fitted

    Math::PointF map(double u, double v) const;
};

// What a fit found, for a caller that judges it.
struct MappingFit {
    ProjectiveMapping mapping;
    double residual = 0;  // robust RMS edge residual over the whole symbol, modules
    int edges = 0;        // edges measured in the last step
    long long samples = 0;  // gray samples the fit took
};

// The mapping of `record`'s symbol (a mode message read: subtype, size and
// moduleMapping set) followed out from its bullseye in `gray`. False for
// sizes below 15 or above 151 modules, a bullseye mapping that is not
// finite or under half a pixel a module, a bullseye without contrast, or a
// fit that loses the edges on the way out (`fit.samples` is set even then).
// No fit takes more than `maxSamples` gray samples: it stops early and fails.
bool followFromBullseye(const Image::GrayBuf& gray, const BarCode& record, long long maxSamples, MappingFit& fit);

// Gray levels [x][y] at the centres of the SS x SS modules under `m`
// (x, y = u, v + SS / 2).
std::vector<std::vector<double>> sampleUnder(const Image::GrayBuf& gray, int SS, const ProjectiveMapping& m);

}  // namespace Barcode
}  // namespace AztecCore
