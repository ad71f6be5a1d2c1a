// SPDX-License-Identifier: Apache-2.0
// Small helpers for the sampling tests: synthetic frames and simple mappings.
#pragma once

#include <functional>
#include <vector>

#include "core/locate/BarCodeReader.h"
#include "core/image/GrayBuf.h"
#include "core/math/LinearAlgebra.h"
#include "core/math/PointF.h"
#include "core/math/Transformation.h"

namespace sampling_test {

using AztecCore::Barcode::BarCodeReader;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointF;

// Hands the engine a w x h frame whose pixel (x, y) is value(x, y) & 0xff.
inline void loadFrame(BarCodeReader& engine, int w, int h, const std::function<int(int, int)>& value) {
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(value(x, y) & 0xff);
    GrayBuf frame(bytes, w, h);
    engine.setGray(&frame);
}

inline void loadFrame(BarCodeReader& engine, int w, int h, const std::vector<unsigned char>& bytes) {
    GrayBuf frame(bytes, w, h);
    engine.setGray(&frame);
}

// Module (x, y) -> image (ox + ax x + bx y, oy + ay x + by y).
struct Affine {
    double ox = 0, oy = 0, ax = 1, bx = 0, ay = 0, by = 1;
    PointF at(double x, double y) const { return PointF(ox + ax * x + bx * y, oy + ay * x + by * y); }
};

inline void setAffine(BarCodeReader& engine, const Affine& m) {
    engine.setTransform(PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1), m.at(0, 0), m.at(1, 0),
                        m.at(1, 1), m.at(0, 1));
}

// The same mapping as a value, for a record's moduleMapping.
inline AztecCore::Math::Transformation mappingOf(const Affine& m) {
    return AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1), m.at(0, 0), m.at(1, 0), m.at(1, 1), m.at(0, 1));
}

}  // namespace sampling_test
