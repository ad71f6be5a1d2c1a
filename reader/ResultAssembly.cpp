// SPDX-License-Identifier: Apache-2.0
#include "reader/ResultAssembly.h"

#include <cmath>

#include "core/decoder/MessageContent.h"
#include "core/math/LinearAlgebra.h"
#include "core/text/CharacterSets.h"

namespace ZELBarcodeReader {
namespace {

using AztecCore::Barcode::ModuleDecoding;
using AztecCore::Barcode::ModuleFailure;
using AztecCore::Math::PointF;

// Turns a module decoding into a ReadResult and, separately, finds a symbol's corners from its
// record. resultOf settles the status first, because that decides how many fields are filled, then
// parses the data bits into bytes, segments and text, and derives the identifier from those fields
// last. The corner functions each choose a mapping and half a side length, then share
// cornersThrough, which maps the outer edges and reorders them.
SymbolKind kindOf(const ModuleDecoding& d) {
    if (d.rune) return SymbolKind::Rune;
    switch (d.subtype) {
        case AztecCore::Barcode::AztecCompact: return SymbolKind::Compact;
        case AztecCore::Barcode::AztecFullrange: return SymbolKind::FullRange;
        default: return SymbolKind::None;
    }
}

// The failures listed here still leave a symbol that was seen, so resultOf fills its size and
// layers; any other failure gives a default result.
bool modeRead(const ModuleDecoding& d) {
    return d.ok() || d.failure == ModuleFailure::SizeMismatch || d.failure == ModuleFailure::DataLayers ||
           d.failure == ModuleFailure::Correction;
}

}  // namespace

std::string symbologyIdentifier(const ReadResult& r, bool fnc1AfterIndicator) {
    if (r.kind == SymbolKind::Rune) return "]zC";
    int m = r.gs1 ? 1 : fnc1AfterIndicator ? 2 : 0;
    bool eci = false;
    // A segment without a designator carries -1, so it must not count as ECI, while ECI 0 does.
    for (const EciSegment& s : r.eciSegments) eci = eci || s.eci >= 0;
    if (eci) m += 3;
    if (r.structuredAppend.present()) m += 6;
    // The sum cannot pass 11, the last of the twelve digits. FNC1 first with ECI and structured
    // append gives 1 + 3 + 6 = 10, hence "]zA".
    return std::string("]z") + "0123456789AB"[m];
}

ReadResult resultOf(const ModuleDecoding& d) {
    ReadResult r;
    r.status = d.ok() ? ReadStatus::Read : modeRead(d) ? ReadStatus::NotReadable : ReadStatus::NothingFound;
    if (r.status == ReadStatus::NothingFound) return r;
    r.kind = kindOf(d);
    r.size = d.size;
    r.layers = d.layers;
    r.dataCodewords = d.dataCodewords;
    r.checkCodewords = d.checkCodewords;
    r.rotation = static_cast<int>(d.rotation);
    r.mirrored = d.mirrored;
    r.readerInit = d.readerInit;
    // A symbol that was only seen stops here, keeping its geometry and codeword counts but no
    // content.
    if (r.status != ReadStatus::Read) return r;
    r.correctedCodewords = d.correctedCodewords;
    if (d.rune) {
        r.runeValue = d.runeValue;
        r.symbologyIdentifier = symbologyIdentifier(r, false);
        // A rune's whole content is its value, so bytes, text and segments stay empty.
        return r;
    }

    AztecCore::Common::BitCyclicArray bits(static_cast<int>(d.dataBits.size()));
    for (size_t k = 0; k < d.dataBits.size(); ++k) bits.set(static_cast<int>(k), d.dataBits[k]);
    const AztecCore::Barcode::MessageContent c = AztecCore::Barcode::parseMessageContent(bits);
    r.bytes = c.bytes;
    r.gs1 = c.fnc1 == AztecCore::Barcode::Fnc1Position::First;
    r.structuredAppend.index = c.structuredAppend.index;
    r.structuredAppend.count = c.structuredAppend.count;
    r.structuredAppend.id = c.structuredAppend.id;
    for (size_t k = 0; k < c.segments.size(); ++k) {
        const size_t start = c.segments[k].start;
        // A segment ends where the next starts, and the last at the end of the bytes: starts 0 and
        // 5 in 12 bytes give 0 to 5 and 5 to 12.
        const size_t end = k + 1 < c.segments.size() ? c.segments[k + 1].start : c.bytes.size();
        r.eciSegments.push_back({c.segments[k].eci, start});
        const std::string part(c.bytes.begin() + static_cast<long>(start), c.bytes.begin() + static_cast<long>(end));
        if (!AztecCore::Text::appendUtf8(c.segments[k].eci, part, r.text)) r.textExact = false;
    }
    // Has to follow the assignments above, since it reads gs1, eciSegments and structuredAppend
    // from the result.
    r.symbologyIdentifier = symbologyIdentifier(r, c.fnc1 == AztecCore::Barcode::Fnc1Position::AfterIndicator);
    return r;
}

namespace {

// Corners at module coordinates (+-e, +-e) through `t`, put into the
// symbol's own order.
bool cornersThrough(const AztecCore::Math::Transformation& t, double e, const AztecCore::Barcode::BarCode& record,
                    std::array<Corner, 4>& corners) {
    // outer module edges, in the image's order: top-left, top-right,
    // bottom-right, bottom-left
    const PointF edge[4] = {PointF(-e, -e), PointF(e, -e), PointF(e, e), PointF(-e, e)};
    // Filled apart from the output, so that a false return leaves the caller's corners untouched.
    std::array<Corner, 4> image;
    for (int k = 0; k < 4; ++k) {
        PointF p;
        t.transform(&edge[k], &p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        image[static_cast<size_t>(k)] = {p.x, p.y};
    }
    // the symbol's own top-left corner lies `rotation` quarter turns
    // clockwise from the image's; mirrored, the order runs the other way
    const int q = static_cast<int>(record.rotation) & 3;
    for (int k = 0; k < 4; ++k) {
        // With q = 1 the image corners are taken as 1, 2, 3, 0, or mirrored as 0, 3, 2, 1.
        // Starting from 13 keeps the left side of % positive, at least 13 - 3 - 3 = 7.
        const int from = record.mirrored ? (13 - q - k) % 4 : (q + k) % 4;
        corners[static_cast<size_t>(k)] = image[static_cast<size_t>(from)];
    }
    return true;
}

}  // namespace

bool symbolCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners) {
    const bool compact = record.subtype == AztecCore::Barcode::AztecCompact;
    // Grid lines from the centre node (10, 10) to the nodes used: 5 reference lines give a = 3, so
    // nodes 7 and 13 at module coordinates -48 and 48. The bound of 9 below keeps the indices
    // within 1 to 19.
    const int a = compact ? 1 : (record.refLines() - 1) / 2 + 1;
    if (record.SS() <= 0 || a < 1 || a > 9) return false;
    const double m = 16.0 * a;
    const auto node = [&record](int i, int j) { return record.gridPoints[i][j]; };
    const AztecCore::Math::Transformation t = AztecCore::Math::LinearAlgebra::calc4PointsTransformation(
        PointF(-m, -m), PointF(m, -m), PointF(m, m), PointF(-m, m), node(10 - a, 10 - a), node(10 + a, 10 - a),
        node(10 + a, 10 + a), node(10 - a, 10 + a));
    // The half side runs to the outer edge of the last module: a side of 27 gives 13 + 0.5 = 13.5.
    return cornersThrough(t, record.SS() / 2 + 0.5, record, corners);
}

bool runeCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners) {
    // A rune is 11 modules wide, so its edge lies 5.5 from the centre.
    return cornersThrough(record.moduleMapping, 5.5, record, corners);
}

bool modeMessageCorners(const AztecCore::Barcode::BarCode& record, std::array<Corner, 4>& corners) {
    if (record.SS() < 11 || record.SS() > 151) return false;
    return cornersThrough(record.moduleMapping, record.SS() / 2 + 0.5, record, corners);
}

}  // namespace ZELBarcodeReader
