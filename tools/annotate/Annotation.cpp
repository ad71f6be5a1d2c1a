// SPDX-License-Identifier: Apache-2.0
#include "tools/annotate/Annotation.h"

#include <algorithm>
#include <cmath>

namespace VorlixScan {
namespace Annotate {

// Draws scan results over an image so that a person can check where the reader saw each symbol.
// For each result with known corners, annotate fits a projective map to the four corners and uses
// it to place the module dots and the centre cross. The outline, corner marks and label use the
// corners directly. The status and kind select the colour and the wording of the label.
const Colour kReadColour = {0, 220, 0};
const Colour kRuneColour = {40, 120, 255};
const Colour kUnreadableColour = {255, 140, 0};

namespace {

using ZELBarcodeReader::Corner;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ReadStatus;
using ZELBarcodeReader::SymbolKind;

// The projective map of the unit square onto the four corners (top-left,
// top-right, bottom-right, bottom-left), which is what the corners alone
// say about where each module lies.
struct SquareToQuad {
    // A point (u, v) maps to x = (a*u + b*v + c) / w and y = (d*u + e*v + f) / w, with w = g*u +
    // h*v + 1.
    double a, b, c, d, e, f, g, h;

    explicit SquareToQuad(const std::array<Corner, 4>& q) {
        const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
        const double x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
        // Both sums are zero for a parallelogram; g and h then vanish and the map is affine.
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        // A zero den means degenerate corners, and falling back to 0 avoids the division. For
        // corners (0,0), (4,0), (3,2), (1,2): den = -4, g = 0, h = 1.
        g = den != 0 ? (sx * dy2 - dx2 * sy) / den : 0;
        h = den != 0 ? (dx1 * sy - sx * dy1) / den : 0;
        a = x1 - x0 + g * x1;
        b = x3 - x0 + h * x3;
        c = x0;
        d = y1 - y0 + g * y1;
        e = y3 - y0 + h * y3;
        f = y0;
    }

    bool map(double u, double v, double& x, double& y) const {
        const double w = g * u + h * v + 1;
        // Near w = 0 the point runs off to infinity. Written as a negated comparison, the test
        // also rejects NaN.
        if (!(std::fabs(w) > 1e-9)) return false;
        x = (a * u + b * v + c) / w;
        y = (d * u + e * v + f) / w;
        return std::isfinite(x) && std::isfinite(y);
    }
};

Colour colourOf(const ReadResult& r) {
    if (r.status != ReadStatus::Read) return kUnreadableColour;
    return r.kind == SymbolKind::Rune ? kRuneColour : kReadColour;
}

}  // namespace

// An unreadable full-range symbol of 5 layers gives "seen, not readable: full-range, 5 layers". A
// layer count of zero and an empty pass are left out.
std::string label(const ReadResult& r) {
    if (r.status == ReadStatus::NothingFound) return "nothing found";
    if (r.kind == SymbolKind::Rune) return "rune " + std::to_string(r.runeValue);
    std::string s = r.status == ReadStatus::Read ? "read " : "seen, not readable: ";
    s += r.kind == SymbolKind::Compact ? "compact" : r.kind == SymbolKind::FullRange ? "full-range" : "symbol";
    if (r.layers > 0) s += ", " + std::to_string(r.layers) + (r.layers == 1 ? " layer" : " layers");
    if (r.status == ReadStatus::Read) s += ", " + std::to_string(r.correctedCodewords) + " corrected";
    if (!r.pass.empty()) s += " (" + r.pass + ")";
    return s;
}

void annotate(Canvas& canvas, const std::vector<ReadResult>& results) {
    if (canvas.empty()) return;
    // lines and text grow with the image, so that they show on a photograph
    const int thickness = std::max(1, std::min(canvas.width(), canvas.height()) / 300);
    for (const ReadResult& r : results) {
        if (!r.cornersKnown) continue;
        const Colour colour = colourOf(r);
        const SquareToQuad toImage(r.corners);
        // The upper bound limits the grid to 151 * 151 = 22801 dots; outside the range the outline
        // is still drawn.
        if (r.size > 0 && r.size <= 151) {
            for (int j = 0; j < r.size; ++j)
                for (int i = 0; i < r.size; ++i) {
                    double x = 0, y = 0;
                    // The half step aims at module centres: with size 15, module 7 maps from 7.5 /
                    // 15 = 0.5.
                    if (toImage.map((i + 0.5) / r.size, (j + 0.5) / r.size, x, y)) canvas.dot(x, y, colour, 0.5);
                }
        }
        for (size_t k = 0; k < 4; ++k) {
            const Corner& p = r.corners[k];
            // The modulo joins the last corner back to the first.
            const Corner& q = r.corners[(k + 1) % 4];
            canvas.line(p.x, p.y, q.x, q.y, colour, thickness);
            canvas.square(p.x, p.y, 2 * thickness + 1, colour);
        }
        // the first corner as the symbol reads, so its orientation shows
        canvas.square(r.corners[0].x, r.corners[0].y, 3 * thickness + 2, {255, 0, 255});
        double cx = 0, cy = 0;
        // This is where the diagonals cross, not the mean of the corners: the trapezoid (0,0),
        // (4,0), (3,2), (1,2) gives (2, 1.33), while its mean is (2, 1).
        if (toImage.map(0.5, 0.5, cx, cy)) {
            const double arm = 4.0 * thickness + 3;
            canvas.line(cx - arm, cy, cx + arm, cy, {255, 0, 0}, thickness);
            canvas.line(cx, cy - arm, cx, cy + arm, {255, 0, 0}, thickness);
        }
        const double top = std::min({r.corners[0].y, r.corners[1].y, r.corners[2].y, r.corners[3].y});
        const double left = std::min({r.corners[0].x, r.corners[1].x, r.corners[2].x, r.corners[3].x});
        const int scale = std::max(1, thickness);
        // The label sits above the symbol, 24 pixels up at scale 2, and is held at 0 so that it
        // stays in view at the top or left edge.
        canvas.text(std::max(0.0, left), std::max(0.0, top - 12.0 * scale), label(r), colour, scale);
    }
}

}  // namespace Annotate
}  // namespace VorlixScan
