#include "core/barcode/DottedPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdlib>

#include "core/barcode/BarCodeReader.h"
#include "core/barcode/BullseyeEvidence.h"
#include "core/barcode/DottedBullseye.h"
#include "core/barcode/VerificationMargin.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::PointF;

constexpr int maxCandidates = 3;
constexpr int evidenceBoxRadius = 2;  // 5 x 5: joins the dots of 3-10 px modules
// the largest symbol is 151 modules across: the crop holds it with its quiet zone
constexpr double reachInModules = 80.0;
constexpr double minModule = 2.5, maxModule = 40.0;
constexpr int minContrast = 24;  // gray levels between the smoothed rings
constexpr int light = 255;
constexpr double ringScales[] = {1.0, 1.1, 0.9};

// Half the side of the crop around (cx, cy): the symbol's reach, or less
// where the frame ends sooner.
int halfSide(const Image::GrayBuf& frame, int cx, int cy, double module) {
    const int farthest = std::max({cx, frame.getWidth() - 1 - cx, cy, frame.getHeight() - 1 - cy});
    return static_cast<int>(std::ceil(std::min(reachInModules * module, farthest + 4 * module)));
}

// The box radius whose window spans about 0.6 module.
int boxRadius(double module) { return std::max(1, static_cast<int>(0.3 * module - 0.25)); }

// The square crop of side 2 h + 1 centred on (cx, cy), each pixel the mean
// of the (2 k + 1)^2 box around it; light beyond the frame.
std::unique_ptr<Image::GrayBuf> smoothedCrop(const Image::GrayBuf& frame, int cx, int cy, int h, int k) {
    const int side = 2 * h + 1, wide = side + 2 * k;
    const int x0 = cx - h - k, y0 = cy - h - k;  // frame position of the padded source's origin
    const int W = frame.getWidth(), H = frame.getHeight();
    Image::Channel32& plane = *frame.channel;
    // horizontal box sums of each source row, then vertical sums of those
    std::vector<uint32_t> rows(static_cast<size_t>(wide) * side);
    std::vector<int> line(static_cast<size_t>(wide));
    for (int r = 0; r < wide; ++r) {
        const int y = y0 + r;
        const bool inside = y >= 0 && y < H;
        if (inside) plane.selectRow(y);
        for (int c = 0; c < wide; ++c) {
            const int x = x0 + c;
            line[static_cast<size_t>(c)] = inside && x >= 0 && x < W ? static_cast<int>(plane.rowGet(x)) : light;
        }
        uint32_t sum = 0;
        for (int c = 0; c < 2 * k; ++c) sum += static_cast<uint32_t>(line[static_cast<size_t>(c)]);
        for (int c = 0; c < side; ++c) {
            sum += static_cast<uint32_t>(line[static_cast<size_t>(c + 2 * k)]);
            rows[static_cast<size_t>(r) * side + c] = sum;
            sum -= static_cast<uint32_t>(line[static_cast<size_t>(c)]);
        }
    }
    auto out = std::make_unique<Image::GrayBuf>();
    out->setSize(side, side);
    const uint32_t area = static_cast<uint32_t>((2 * k + 1) * (2 * k + 1));
    std::vector<uint32_t> column(static_cast<size_t>(side), 0);
    for (int r = 0; r < 2 * k; ++r)
        for (int c = 0; c < side; ++c) column[static_cast<size_t>(c)] += rows[static_cast<size_t>(r) * side + c];
    for (int y = 0; y < side; ++y) {
        for (int c = 0; c < side; ++c) {
            column[static_cast<size_t>(c)] += rows[static_cast<size_t>(y + 2 * k) * side + c];
            out->set(c, y, (column[static_cast<size_t>(c)] + area / 2) / area);
            column[static_cast<size_t>(c)] -= rows[static_cast<size_t>(y) * side + c];
        }
    }
    return out;
}

// The mode message of the fitted bullseye read as `kind`, then its data
// within the verification margin.
std::unique_ptr<std::vector<unsigned char>> readKind(BarCodeReader& engine, const DottedBullseyeFit& fit,
                                                     AztecSubtype kind, BarCode& record) {
    const double r = kind == AztecCompact ? 3.0 : 5.0;
    record = BarCode();
    record.subtype = kind;
    record.keyPoints[0] = fit.centre;
    const auto corner = [&](double i, double j) {
        return PointF(fit.centre.x + i * fit.u.x + j * fit.v.x, fit.centre.y + i * fit.u.y + j * fit.v.y);
    };
    record.keyPoints[9] = corner(-r, -r);
    record.keyPoints[10] = corner(r, -r);
    record.keyPoints[11] = corner(r, r);
    record.keyPoints[12] = corner(-r, r);
    if (!engine.cornersUsable(&record)) return nullptr;
    engine.calcBullsEyeBB(&record);
    bool ring = false;
    for (const double s : ringScales)
        if ((ring = engine.readBullsEyeData(&record, s))) break;
    if (!ring) return nullptr;
    std::unique_ptr<std::vector<unsigned char>> bytes;
    const BarCode found = record;
    for (const bool parallelogram : {false, true}) {
        for (const GridStart start : {GridStart::DiagonalNodes, GridStart::AxisNodes}) {
            record = found;
            if (parallelogram) engine.setParallelogramTransform(&record);
            record.gridStart = start;
            bytes.reset(readModulesVerified(engine, &record));
            if (bytes) return bytes;
            if (kind == AztecCompact) break;  // the grid start applies to full-range symbols only
        }
    }
    return nullptr;
}

// The record's positions moved from the crop into the frame.
void moveBy(BarCode& record, double dx, double dy) {
    for (Math::PointF& p : record.keyPoints) p.set(p.x + dx, p.y + dy);
    for (auto& column : record.gridPoints)
        for (Math::PointF& p : column) p.set(p.x + dx, p.y + dy);
    const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
    record.bbLeft += ix;
    record.bbRight += ix;
    record.bbTop += iy;
    record.bbBottom += iy;
}

}  // namespace

DottedReading DottedPasses::readAt(const Image::GrayBuf& frame, PointF centre, double moduleGuess) {
    DottedReading reading;
    if (!frame.isValid() || !(moduleGuess >= minModule && moduleGuess <= maxModule) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y) || centre.x < 0 || centre.y < 0 || centre.x >= frame.getWidth() ||
        centre.y >= frame.getHeight())
        return reading;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    const int h = halfSide(frame, cx, cy, moduleGuess);
    const std::unique_ptr<Image::GrayBuf> crop = smoothedCrop(frame, cx, cy, h, boxRadius(moduleGuess));
    DottedBullseyeFit fit;
    // the crop's pixel (h, h) is the frame's (cx, cy)
    const PointF start(h + (centre.x - cx), h + (centre.y - cy));
    if (!fitDottedBullseye(*crop, start, moduleGuess, minContrast, fit)) return reading;
    BarCodeReader engine;
    engine.setGray(crop.get());
    // the likelier kind first
    const AztecSubtype kinds[2] = {fit.fullRange ? AztecFullrange : AztecCompact,
                                   fit.fullRange ? AztecCompact : AztecFullrange};
    for (const AztecSubtype kind : kinds) {
        reading.bytes = readKind(engine, fit, kind, reading.record);
        if (reading.bytes) {
            moveBy(reading.record, cx - h, cy - h);
            return reading;
        }
    }
    return reading;
}

DottedReading DottedPasses::read(const Image::GrayBuf& frame) {
    DottedReading reading;
    if (!frame.isValid()) return reading;
    // Bullseye evidence in the frame as it is, then in a smoothed window
    // around its centre, where the earlier passes search: there the dots
    // of a ring merge into the runs the scan looks for.
    std::vector<BullseyeCandidate> candidates = BullseyeEvidence::find(frame, maxCandidates);
    const int W = frame.getWidth(), H = frame.getHeight();
    const int h = std::min(W, H) / 4;
    if (h > 0) {
        const std::unique_ptr<Image::GrayBuf> window = smoothedCrop(frame, W / 2, H / 2, h, evidenceBoxRadius);
        for (BullseyeCandidate c : BullseyeEvidence::find(*window, maxCandidates)) {
            c.x += W / 2 - h;
            c.y += H / 2 - h;
            candidates.push_back(c);
        }
    }
    int tried = 0;
    std::vector<BullseyeCandidate> done;
    for (const BullseyeCandidate& c : candidates) {
        if (c.lightCentre) continue;
        const bool seen = std::any_of(done.begin(), done.end(), [&](const BullseyeCandidate& d) {
            return std::abs(d.x - c.x) <= d.ringWidth && std::abs(d.y - c.y) <= d.ringWidth;
        });
        if (seen) continue;
        if (tried++ >= maxCandidates) break;
        done.push_back(c);
        reading = readAt(frame, PointF(c.x + 0.5, c.y + 0.5), c.ringWidth);
        if (reading.bytes) return reading;
    }
    return reading;
}

}  // namespace Barcode
}  // namespace AztecCore
