// SPDX-License-Identifier: Apache-2.0
#include "tools/golden/ReadResultLine.h"

#include <cmath>
#include <cstdio>

namespace vorlix_golden {

namespace {

using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ReadStatus;
using ZELBarcodeReader::SymbolKind;

// Flattens one read result into a single line of space-separated tokens, so that two runs can be
// compared as text. readResultLine writes the message bytes and the text as a length and fnv1a
// hashes, which keeps the line short however long the message is. Enum values become fixed words,
// free strings go through token and corner coordinates through pixel. An absent value is written
// as "-" instead of being left out, so later fields keep their place.
const char* statusName(ReadStatus s) {
    switch (s) {
        case ReadStatus::NothingFound: return "nothing";
        case ReadStatus::NotReadable: return "unreadable";
        case ReadStatus::Read: return "read";
    }
    return "?";
}

const char* kindName(SymbolKind k) {
    switch (k) {
        case SymbolKind::None: return "-";
        case SymbolKind::Compact: return "compact";
        case SymbolKind::FullRange: return "full";
        case SymbolKind::Rune: return "rune";
    }
    return "?";
}

// Keeps a line one token per field: bytes outside printable ASCII, space
// and % become %XX; an empty text becomes "-".
std::string token(const std::string& s) {
    if (s.empty()) return "-";
    std::string out;
    for (unsigned char c : s) {
        // The unsigned loop variable keeps bytes above 0x7F positive, so 0xE9 becomes %E9. The
        // percent sign is escaped too, so "a b%" gives "a%20b%25" and a literal % can't pass for
        // an escape.
        if (c > 0x20 && c < 0x7f && c != '%') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Rounded to a whole pixel; a corner far outside any frame is shown as such
// rather than converted.
std::string pixel(double v) {
    // The range test has to come before llround, whose result is unspecified for NaN, infinities
    // and values that don't fit a long long.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return "far";
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

uint64_t fnv1a(const unsigned char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    // The product wraps modulo 2^64 by unsigned arithmetic. With size 0 the starting value is
    // returned and data is never dereferenced.
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

std::string readResultLine(const ReadResult& r) {
    char head[160];
    std::snprintf(head, sizeof head, "%s %zu %016llx text=%016llx exact=%d ", statusName(r.status), r.bytes.size(),
                  static_cast<unsigned long long>(fnv1a(r.bytes.data(), r.bytes.size())),
                  static_cast<unsigned long long>(
                      fnv1a(reinterpret_cast<const unsigned char*>(r.text.data()), r.text.size())),
                  r.textExact ? 1 : 0);
    std::string line = head;
    line += std::string("kind=") + kindName(r.kind) + " size=" + std::to_string(r.size) +
            " layers=" + std::to_string(r.layers) + " cw=" + std::to_string(r.dataCodewords) + "/" +
            std::to_string(r.checkCodewords) + "/" + std::to_string(r.correctedCodewords) +
            " rot=" + std::to_string(r.rotation) + " mir=" + (r.mirrored ? "1" : "0") +
            " init=" + (r.readerInit ? "1" : "0") + " id=" + token(r.symbologyIdentifier) +
            " gs1=" + (r.gs1 ? "1" : "0");
    line += " sa=";
    line += r.structuredAppend.present() ? std::to_string(r.structuredAppend.index) + "/" +
                                               std::to_string(r.structuredAppend.count) + "/" +
                                               token(r.structuredAppend.id)
                                         : "-";
    line += " eci=";
    if (r.eciSegments.empty()) line += "-";
    // Each entry is value@start, joined by commas: value 3 at 0 and value 26 at 5 give "3@0,26@5".
    for (size_t i = 0; i < r.eciSegments.size(); ++i)
        line += (i ? "," : "") + std::to_string(r.eciSegments[i].eci) + "@" +
                std::to_string(r.eciSegments[i].start);
    line += " rune=" + std::to_string(r.runeValue) + " corners=";
    if (!r.cornersKnown) {
        line += "-";
    } else {
        for (size_t i = 0; i < r.corners.size(); ++i)
            line += (i ? ";" : "") + pixel(r.corners[i].x) + "," + pixel(r.corners[i].y);
    }
    return line;
}

}  // namespace vorlix_golden
