// SPDX-License-Identifier: Apache-2.0
#include "core/passes/thermal_print/DottedPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/common/Constants.h"
#include "core/locate/BarCodeReader.h"
#include "core/decoder/AztecDecoder.h"
#include "core/passes/thermal_print/DottedBullseye.h"
#include "core/passes/thermal_print/DottedEvidence.h"
#include "core/passes/thermal_print/DottedGrid.h"
#include "core/passes/refit/RefitPass.h"
#include "core/locate/ModeRing.h"
#include "core/locate/VerifiedRead.h"
#include "core/math/LinearAlgebra.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int maxCandidates = 3;
constexpr int evidenceBoxRadius = 1;  // 3 x 3: keeps the rings of 3 px modules apart
// the largest symbol is 151 modules across: the crop holds it with its quiet zone
constexpr double reachInModules = 80.0;
constexpr double minModule = 2.5, maxModule = 40.0;
constexpr int light = 255;
constexpr double ringScales[] = {1.0, 1.1, 0.9};
constexpr double bullseyeReach = 10.0;  // modules: the mode ring and the dots around it
constexpr int maxDataReads = 3;  // mode messages per candidate whose data is tried
// dark orientation marks a ring read upright may miss: half of the six (a
// print head leaving out 5 % of its dots leaves out three of them in about
// one symbol of 450)
constexpr int maxLostMarks = 3;

// Half the side of the crop around (cx, cy): the symbol's reach, or less
// where the frame ends sooner.
int halfSide(const Image::GrayBuf& frame, int cx, int cy, double module) {
    const int farthest = std::max({cx, frame.getWidth() - 1 - cx, cy, frame.getHeight() - 1 - cy});
    return static_cast<int>(std::ceil(std::min(reachInModules * module, farthest + 4 * module)));
}

// The box radius whose window spans about 0.6 module.
int boxRadius(double module) { return std::max(1, static_cast<int>(0.3 * module - 0.25)); }

// The crop of `width` x `height` pixels whose pixel (0, 0) is the frame's
// (left, top), each pixel the mean of the (2 k + 1)^2 box around it; light
// beyond the frame.
std::unique_ptr<Image::GrayBuf> smoothedCrop(const Image::GrayBuf& frame, int left, int top, int width, int height,
                                             int k) {
    const int wide = width + 2 * k, box = 2 * k + 1;
    const int x0 = left - k, y0 = top - k;  // frame position of the padded source's origin
    const int W = frame.getWidth(), H = frame.getHeight();
    const Image::Channel32& plane = *frame.channel;
    // horizontal box sums of the last 2 k + 1 source rows (a ring of rows),
    // and their vertical sums per column
    std::vector<uint32_t> rows(static_cast<size_t>(box) * width), column(static_cast<size_t>(width), 0);
    std::vector<uint32_t> line(static_cast<size_t>(wide), light);
    auto out = std::make_unique<Image::GrayBuf>();
    out->setSize(width, height);
    const uint32_t area = static_cast<uint32_t>(box * box);
    // the padded source row's columns that lie inside the frame
    const int inFrom = std::clamp(-x0, 0, wide), inTo = std::clamp(W - x0, inFrom, wide);
    for (int r = 0; r < height + 2 * k; ++r) {
        const int y = y0 + r;
        if (y >= 0 && y < H) {
            std::fill(line.begin(), line.begin() + inFrom, light);
            if (inTo > inFrom) {
                const uint8_t* src = plane.runPointer(static_cast<long long>(y) * plane.getStride() + x0 + inFrom,
                                                      inTo - inFrom);
                std::copy(src, src + (inTo - inFrom), line.begin() + inFrom);
            }
            std::fill(line.begin() + inTo, line.end(), light);
        } else {
            std::fill(line.begin(), line.end(), light);
        }
        uint32_t* sums = &rows[static_cast<size_t>(r % box) * width];
        uint32_t* col = column.data();
        const uint32_t* in = line.data();
        uint32_t sum = 0;
        for (int c = 0; c < 2 * k; ++c) sum += in[c];
        const bool leaving = r >= box;  // a row leaves the box
        for (int c = 0; c < width; ++c) {
            sum += in[c + 2 * k];
            if (leaving) col[c] -= sums[c];
            sums[c] = sum;
            col[c] += sum;
            sum -= in[c];
        }
        if (r >= 2 * k) {
            uint8_t* o = out->channel->runPointer(static_cast<long long>(r - 2 * k) * out->channel->getStride(), width);
            for (int c = 0; c < width; ++c) o[c] = static_cast<uint8_t>((col[c] + area / 2) / area);
        }
    }
    return out;
}

// The square crop of side 2 h + 1 centred on (cx, cy).
std::unique_ptr<Image::GrayBuf> smoothedSquare(const Image::GrayBuf& frame, int cx, int cy, int h, int k) {
    return smoothedCrop(frame, cx - h, cy - h, 2 * h + 1, 2 * h + 1, k);
}

// The smoothed crop of the symbol's reach around (cx, cy), within a quiet
// zone's width of the frame; `left`, `top`: the frame position of its
// pixel (0, 0).
std::unique_ptr<Image::GrayBuf> symbolCrop(const Image::GrayBuf& frame, int cx, int cy, double module, int k,
                                           int& left, int& top) {
    const int h = halfSide(frame, cx, cy, module), pad = static_cast<int>(std::ceil(4 * module));
    left = std::max(cx - h, -pad);
    top = std::max(cy - h, -pad);
    const int right = std::min(cx + h, frame.getWidth() - 1 + pad);
    const int bottom = std::min(cy + h, frame.getHeight() - 1 + pad);
    return smoothedCrop(frame, left, top, right - left + 1, bottom - top + 1, k);
}

// The record of a bullseye of `kind` whose module (i, j) lies at
// centre + i u + j v: its centre and the corners of its outermost light ring.
BarCode poseRecord(BarCodeReader& engine, const PointF& centre, const PointF& u, const PointF& v, AztecSubtype kind) {
    const double r = kind == AztecCompact ? 3.0 : 5.0;
    BarCode record;
    record.subtype = kind;
    record.keyPoints[0] = centre;
    const auto corner = [&](double i, double j) {
        return PointF(centre.x + i * u.x + j * v.x, centre.y + i * u.y + j * v.y);
    };
    record.keyPoints[9] = corner(-r, -r);
    record.keyPoints[10] = corner(r, -r);
    record.keyPoints[11] = corner(r, r);
    record.keyPoints[12] = corner(-r, r);
    engine.calcBullsEyeBB(&record);
    return record;
}

// The mode message read as if the symbol lay upright in the mapping, its
// orientation marks not consulted (a left-out dot there spoils them).
bool readRingUpright(BarCodeReader& engine, BarCode& record) {
    const bool compact = record.subtype == AztecCompact;
    const double r = compact ? 3.0 : 5.0;
    const PointF* k = record.keyPoints;
    record.moduleMapping = Math::LinearAlgebra::calc4PointsTransformation(PointF(-r, -r), PointF(r, -r), PointF(r, r),
                                                                          PointF(-r, r), k[9], k[10], k[11], k[12]);
    engine.sampleThrough(record.moduleMapping, record.sampleOffset);
    const int n = 4 * ModeRing::side(compact);
    std::vector<unsigned int> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const PointF m = ModeRing::position(i, compact, 1.0);
        samples[static_cast<size_t>(i)] = engine.getPixel(m.x, m.y);
    }
    std::unique_ptr<Common::BitCyclicArray> bits(new Common::BitCyclicArray(n));
    Common::BitCyclicArray* raw = bits.get();
    engine.grayData2RawData(&samples, raw, 0.5f);  // the right length: never replaced
    // The orientation marks of an upright symbol: 3, 2, 1 and 0 dark modules
    // around the corners from its top-left clockwise. Left-out dots only
    // lighten them, by at most maxLostMarks in all; an empty ring, or one
    // turned the wrong way, shows other counts.
    const int expected[4] = {3, 2, 1, 0};
    int lost = 0;
    for (int c = 0; c < 4; ++c) {
        const int p = c * n / 4;
        const int dark = (bits->get(p - 1) ? 1 : 0) + (bits->get(p) ? 1 : 0) + (bits->get(p + 1) ? 1 : 0);
        if (dark > expected[c]) return false;
        lost += expected[c] - dark;
    }
    if (lost > maxLostMarks) return false;
    return AztecDecoder::processBullsEyeData(&record, bits.get(), true);
}

// The data of a symbol whose mode message `found` holds, within the
// verification margin: both grid starts, then the parallelogram mapping,
// then the mapping refitted to the whole symbol.
std::unique_ptr<std::vector<unsigned char>> readData(BarCodeReader& engine, const Image::GrayBuf& crop,
                                                     const BarCode& found, BarCode& record, DecodeBudget* budget) {
    std::unique_ptr<std::vector<unsigned char>> bytes;
    BarCode measured;
    bool haveNodes = false;
    for (const bool parallelogram : {false, true}) {
        for (const GridStart start : {GridStart::DiagonalNodes, GridStart::AxisNodes}) {
            record = found;
            if (parallelogram) engine.setParallelogramTransform(&record);
            record.gridStart = start;
            bytes.reset(readModulesVerified(engine, &record, nullptr, nullptr, budget));
            if (bytes) return bytes;
            if (!haveNodes) {
                measured = record;
                haveNodes = true;
            }
            if (found.subtype == AztecCompact) break;  // the grid start applies to full-range symbols only
        }
    }
    record = measured;
    bytes = readRefittedData(crop, record, budget);
    return bytes;
}

// The mode message of the fitted bullseye read as `kind`: way 0 by its
// orientation marks, ways 1-8 as if the symbol lay upright with its x along
// one of the four module vectors and its y a quarter turn either way (a dot
// left out of the orientation marks spoils them). On success `found` holds
// the symbol's ring.
constexpr int ringWays = 9;
bool readRing(BarCodeReader& engine, const DottedBullseyeFit& fit, AztecSubtype kind, int way, BarCode& found) {
    if (way == 0) {
        found = poseRecord(engine, fit.centre, fit.u, fit.v, kind);
        if (!engine.cornersUsable(&found)) return false;
        for (const double s : ringScales)
            if (engine.readBullsEyeData(&found, s)) return true;
        return false;
    }
    const PointF axes[4] = {fit.u, fit.v, PointF(-fit.u.x, -fit.u.y), PointF(-fit.v.x, -fit.v.y)};
    const int a = (way - 1) / 2, turn = (way - 1) % 2 ? 3 : 1;
    found = poseRecord(engine, fit.centre, axes[a], axes[(a + turn) % 4], kind);
    return engine.cornersUsable(&found) && readRingUpright(engine, found);
}

}  // namespace

DottedReading DottedPasses::readAt(const Image::GrayBuf& frame, PointF centre, double moduleGuess,
                                   DecodeBudget* budget) {
    DottedReading reading;
    if (!frame.isValid() || !(moduleGuess >= minModule && moduleGuess <= maxModule) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y) || centre.x < 0 || centre.y < 0 || centre.x >= frame.getWidth() ||
        centre.y >= frame.getHeight())
        return reading;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y), k = boxRadius(moduleGuess);
    // bullseye and mode message on a small crop; the whole symbol's crop
    // only for a mode message that read
    const int hs = std::min(halfSide(frame, cx, cy, moduleGuess),
                            static_cast<int>(std::ceil(bullseyeReach * moduleGuess)));
    const std::unique_ptr<Image::GrayBuf> small = smoothedSquare(frame, cx, cy, hs, k);
    DottedBullseyeFit fit;
    // the crop's pixel (hs, hs) is the frame's (cx, cy)
    if (!fitDottedBullseye(*small, PointF(hs + (centre.x - cx), hs + (centre.y - cy)), moduleGuess,
                           Common::kDottedRingContrast, fit))
        return reading;
    BarCodeReader bullseye;
    bullseye.borrowGray(small.get());  // small outlives the engine, unchanged
    std::unique_ptr<Image::GrayBuf> crop;
    BarCodeReader engine;
    int left = 0, top = 0, dataReads = 0;
    DottedBullseyeFit wide = fit;
    // the likelier kind first
    const AztecSubtype kinds[2] = {fit.fullRange ? AztecFullrange : AztecCompact,
                                   fit.fullRange ? AztecCompact : AztecFullrange};
    for (const AztecSubtype kind : kinds)
        for (int way = 0; way < ringWays; ++way) {
            BarCode found;
            if (!readRing(bullseye, fit, kind, way, found)) continue;
            if (budget && budget->failedReads()) {
                BarCode inFrame = found;
                inFrame.moveBy(cx - hs, cy - hs);
                if (budget->failedReads()->failedNear(inFrame, moduleGuess)) continue;
            }
            if (!crop) {
                crop = symbolCrop(frame, cx, cy, moduleGuess, k, left, top);
                engine.borrowGray(crop.get());  // the crop outlives the engine, unchanged
                wide.centre = PointF(fit.centre.x + (cx - hs) - left, fit.centre.y + (cy - hs) - top);
            }
            // the same pixels around the bullseye: the same ring
            if (!readRing(engine, wide, kind, way, found)) continue;
            reading.bytes = readData(engine, *crop, found, reading.record, budget);
            if (reading.bytes) {
                reading.record.moveBy(left, top);
                return reading;
            }
            reading.rings.push_back({found, moduleGuess});
            reading.rings.back().record.moveBy(left, top);
            // a mode message that decodes in a wrong orientation leads to
            // data that does not; a few of them end the candidate
            if (++dataReads >= maxDataReads) return reading;
        }
    return reading;
}

namespace {

// At most a few of `starts`, none within a module of one tried before
// (`done`, which grows): `read` on each until one reads; the mode messages
// that read are added to `rings`.
template <class Read>
DottedReading readStarts(const std::vector<DottedStart>& starts, std::vector<DottedStart>& done,
                         std::vector<DottedRing>& rings, const Read& read) {
    DottedReading reading;
    int tried = 0;
    for (const DottedStart& s : starts) {
        const bool seen = std::any_of(done.begin(), done.end(), [&](const DottedStart& d) {
            return std::fabs(d.centre.x - s.centre.x) <= d.module && std::fabs(d.centre.y - s.centre.y) <= d.module;
        });
        if (seen) continue;
        if (tried++ >= maxCandidates) break;
        done.push_back(s);
        reading = read(s);
        if (reading.bytes) return reading;
        rings.insert(rings.end(), reading.rings.begin(), reading.rings.end());
    }
    reading.rings.clear();
    return reading;
}

// The data of the first of `rings` that reads under its bullseye's mapping.
DottedReading readOnBullseyeMapping(const Image::GrayBuf& frame, const std::vector<DottedRing>& rings,
                                    DecodeBudget* budget) {
    DottedReading reading;
    for (const DottedRing& ring : rings) {
        const PointF c = ring.record.keyPoints[0];
        if (!(ring.module >= minModule && ring.module <= maxModule) || !(c.x >= 0 && c.y >= 0) ||
            !(c.x < frame.getWidth() && c.y < frame.getHeight()))
            continue;
        // nor a crop for a read the budget refuses
        if (budget && !budget->allows(ring.record)) continue;
        int left = 0, top = 0;
        const std::unique_ptr<Image::GrayBuf> crop =
            symbolCrop(frame, static_cast<int>(c.x), static_cast<int>(c.y), ring.module, boxRadius(ring.module), left, top);
        reading.record = ring.record;
        reading.record.moveBy(-left, -top);
        reading.bytes = readDataOnBullseyeMapping(*crop, reading.record, budget);
        if (reading.bytes) {
            reading.record.moveBy(left, top);
            return reading;
        }
    }
    reading.record = BarCode();
    return reading;
}

}  // namespace

DottedReading DottedPasses::read(const Image::GrayBuf& frame, DecodeBudget* budget) {
    DottedReading reading;
    if (!frame.isValid()) return reading;
    // Dotted bullseyes in a smoothed window around the frame centre, where
    // the earlier passes search.
    std::vector<DottedStart> starts, later;
    const int W = frame.getWidth(), H = frame.getHeight();
    const int h = std::min(W, H) / 4;
    if (h > 0) {
        const std::unique_ptr<Image::GrayBuf> window = smoothedSquare(frame, W / 2, H / 2, h, evidenceBoxRadius);
        const DottedBullseyes found = findDottedBullseyes(*window, maxCandidates);
        const auto inFrame = [&](const DottedCandidate& c) {
            return DottedStart{PointF(c.x + 0.5 + W / 2 - h, c.y + 0.5 + H / 2 - h), c.module};
        };
        for (const DottedCandidate& c : found.strict) starts.push_back(inFrame(c));
        for (const DottedCandidate& c : found.tolerant) later.push_back(inFrame(c));
    }
    std::vector<DottedStart> done;
    std::vector<DottedRing> rings;
    reading = readStarts(starts, done, rings,
                         [&](const DottedStart& s) { return readAt(frame, s.centre, s.module, budget); });
    if (reading.bytes) return reading;
    reading.rings = std::move(rings);
    for (const DottedStart& s : later) {
        const bool seen = std::any_of(done.begin(), done.end(), [&](const DottedStart& d) {
            return std::fabs(d.centre.x - s.centre.x) <= d.module && std::fabs(d.centre.y - s.centre.y) <= d.module;
        });
        if (!seen) reading.laterStarts.push_back(s);
    }
    return reading;
}

DottedReading DottedPasses::readLate(const Image::GrayBuf& frame, const DottedReading& early, DecodeBudget* budget) {
    if (!frame.isValid()) return DottedReading();
    DottedReading reading = readOnBullseyeMapping(frame, early.rings, budget);
    if (reading.bytes) return reading;
    std::vector<DottedStart> done;
    std::vector<DottedRing> rings;
    reading = readStarts(early.laterStarts, done, rings, [&](const DottedStart& s) {
        DottedReading r = readAt(frame, s.centre, s.module, budget);
        if (r.bytes) return r;
        DottedReading mapped = readOnBullseyeMapping(frame, r.rings, budget);
        mapped.rings = std::move(r.rings);
        return mapped;
    });
    reading.rings.clear();
    return reading;
}

}  // namespace Barcode
}  // namespace AztecCore
