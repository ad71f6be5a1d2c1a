// SPDX-License-Identifier: Apache-2.0
// An image as the edge-moving resampler sees its rows: per row its first
// value and its edges, each a place relative to the row's length and a step.
// Enlarging from these gives exactly what enlarging the image gives, without
// keeping its pixels: a two-level crop has a few edges a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AztecCore {
namespace Image {

struct ResampleRows {
    int width = 0;
    int height = 0;
    std::vector<float> position;
    // a step between two byte values fits in 16 bits
    std::vector<int16_t> step;
    // row y's edges are start[y] .. start[y + 1] - 1
    std::vector<size_t> start;
    std::vector<unsigned char> first;

    // bytes held per edge
    static constexpr size_t edgeBytes = sizeof(float) + sizeof(int16_t);
};

}  // namespace Image
}  // namespace AztecCore
