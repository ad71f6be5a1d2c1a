// SPDX-License-Identifier: Apache-2.0
#include "tools/ResultJson.h"

#include <cstdio>

namespace VorlixScan {
namespace {

using namespace ZELBarcodeReader;

// `s` is UTF-8; only quotes, backslashes and control characters need escapes.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string hex(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

const char* statusName(ReadStatus s) {
    switch (s) {
        case ReadStatus::Read: return "read";
        case ReadStatus::NotReadable: return "not-readable";
        default: return "nothing-found";
    }
}

const char* kindName(SymbolKind k) {
    switch (k) {
        case SymbolKind::Compact: return "compact";
        case SymbolKind::FullRange: return "full-range";
        case SymbolKind::Rune: return "rune";
        default: return "none";
    }
}

const char* flag(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string resultJson(const std::string& file, const ReadResult& r) {
    std::string j = "{\"file\":" + quoted(file) + ",\"status\":\"" + statusName(r.status) + "\"";
    if (r.status == ReadStatus::NothingFound) return j + "}";
    j += ",\"kind\":\"" + std::string(kindName(r.kind)) + "\"";
    j += ",\"size\":" + std::to_string(r.size) + ",\"layers\":" + std::to_string(r.layers);
    j += ",\"dataCodewords\":" + std::to_string(r.dataCodewords) +
         ",\"checkCodewords\":" + std::to_string(r.checkCodewords);
    j += ",\"rotation\":" + std::to_string(r.rotation) + ",\"mirrored\":" + flag(r.mirrored);
    j += ",\"readerInit\":" + std::string(flag(r.readerInit));
    j += ",\"verification\":\"" + std::string(r.verification == Verification::Strict ? "strict" : "standard") + "\"";
    if (r.status != ReadStatus::Read) return j + "}";
    j += ",\"correctedCodewords\":" + std::to_string(r.correctedCodewords);
    j += ",\"identifier\":" + quoted(r.symbologyIdentifier);
    if (r.kind == SymbolKind::Rune) j += ",\"runeValue\":" + std::to_string(r.runeValue);
    j += ",\"text\":" + quoted(r.text) + ",\"textExact\":" + flag(r.textExact);
    j += ",\"bytes\":\"" + hex(r.bytes) + "\"";
    j += ",\"eci\":[";
    for (size_t k = 0; k < r.eciSegments.size(); ++k)
        j += std::string(k ? "," : "") + "{\"eci\":" + std::to_string(r.eciSegments[k].eci) +
             ",\"start\":" + std::to_string(r.eciSegments[k].start) + "}";
    j += "],\"gs1\":" + std::string(flag(r.gs1));
    if (r.structuredAppend.present())
        j += ",\"structuredAppend\":{\"index\":" + std::to_string(r.structuredAppend.index) +
             ",\"count\":" + std::to_string(r.structuredAppend.count) + ",\"id\":" + quoted(r.structuredAppend.id) + "}";
    else
        j += ",\"structuredAppend\":null";
    if (r.cornersKnown) {
        j += ",\"corners\":[";
        for (size_t k = 0; k < 4; ++k)
            j += std::string(k ? "," : "") + "[" + number(r.corners[k].x) + "," + number(r.corners[k].y) + "]";
        j += "]";
    } else {
        j += ",\"corners\":null";
    }
    return j + "}";
}

}  // namespace VorlixScan
