// SPDX-License-Identifier: Apache-2.0
// Module-centre images of one symbol: the corner modules of the SS x SS
// symbol (module coordinates -R and +R from the centre module, R = SS / 2)
// in the order top-left, top-right, bottom-right, bottom-left of the grid
// the data stage reads. Shared by the refit and the record of refits that
// failed.
#pragma once

#include "core/math/PointF.h"

namespace AztecCore {
namespace Barcode {

struct SymbolCorners {
    Math::PointF p[4];
};

}  // namespace Barcode
}  // namespace AztecCore
