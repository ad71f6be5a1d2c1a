// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: what happens to a frame or a symbol between the printer and
// the camera, beyond what the frame renderer draws itself.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/ZintSymbol.h"

namespace vorlix_eval {

// Light falling unevenly: a linear falloff in a random direction (the
// darkest side keeps `minGain` of its brightness) plus a soft glare spot.
void applyUnevenLighting(std::vector<uint8_t>& gray, int width, int height, double minGain,
                         double glare, std::mt19937_64& rng);

// Motion blur: every pixel the mean along a straight path of `length`
// pixels through it at `angleDeg` (bilinear samples, one per pixel of path).
void applyMotionBlur(std::vector<uint8_t>& gray, int width, int height, double length, double angleDeg);

// Encodes the frame as a JPEG of `quality` (1-100) and decodes it again.
// Returns false (frame unchanged) if either step fails.
bool jpegRoundTrip(std::vector<uint8_t>& gray, int width, int height, int quality);

// The data codeword count that a clean Aztec matrix's mode message states
// (ISO/IEC 24778 7.2: the ring around the bullseye, read clockwise from the
// top-left, starts with the layer count and then the data codeword count,
// each minus one); -1 when the ring's layer count does not match the side.
int statedDataCodewords(const vorlix_test::ModuleMatrix& m, bool compact);

// Changes at most `maxModules` data modules of an Aztec matrix, never the
// bullseye, the mode message or the reference grid, so each change costs at
// most one codeword. Half of the time the changes form one stain (modules
// forced to one colour), otherwise they are scattered flips. Returns the
// number of modules changed.
int damageDataModules(vorlix_test::ModuleMatrix& m, bool compact, int maxModules,
                      std::mt19937_64& rng);

}  // namespace vorlix_eval
