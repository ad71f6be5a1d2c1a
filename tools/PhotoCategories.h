// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: frames as phones take them, through a pinhole camera: pages
// on a table, steep and bent; symbols off-centre in preview frames; screens
// in dark mode and close up, with their subpixels and glare; labels on
// cylinders seen in perspective.
#pragma once

#include <random>

#include "tests/support/ZintSymbol.h"
#include "tools/EvalCorpus.h"

namespace vorlix_eval {

enum class PhotoKind {
    TablePage,       // a page on a table, 30-60 deg of tilt
    BentPage,        // the same page bent 10-40 deg across the symbol
    PreviewFrame,    // 1.4-2.6 px modules, 15-35 % of the frame off its centre
    DarkScreen,      // light on dark, subpixel moire, glare, blur 0.3-0.7 module
    LightOnDarkSmall,// light on dark at 2-3 px
    CylinderLabel,   // 60-120 deg of arc, the label at any angle to the axis
    ScreenPhoto,     // 4000 x 3000 photos of screens at 40-100 px per module
    Count
};

// The zint size option of frame `index`: every size in turn, or for the
// 4000 x 3000 screen photos the sizes of up to 57 modules, which hold 40 px
// modules in the frame.
int photoSizeOption(PhotoKind kind, int index, int category);

// Draws symbol `m` as `kind` shows it into `f`: pixels and size, the symbol's
// centre and module size there, its modules as printed; appends to the
// description how the frame was made.
void drawPhotoFrame(PhotoKind kind, const vorlix_test::ModuleMatrix& m, std::mt19937_64& rng, Frame& f);

}  // namespace vorlix_eval
