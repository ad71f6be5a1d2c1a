// SPDX-License-Identifier: Apache-2.0
#include "tools/ResultJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace VorlixScan {
namespace {

using namespace ZELBarcodeReader;
using Json = nlohmann::ordered_json;

// Builds the JSON object for one read result, adding more keys the further the read got. The file
// name and status come first, geometry follows once a symbol was seen, and message content is
// added only for a completed read. Json is the ordered variant, so the keys come out in the order
// resultJson assigns them. The helpers turn enums, bytes and coordinates into the forms written.
std::string hex(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // The high four bits go first: 0x4f gives digits[4], then digits[15], so "4f".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Pixel coordinates to a hundredth: finer is noise.
double rounded(double v) { return std::round(v * 100.0) / 100.0; }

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

}  // namespace

std::string resultJson(const std::string& file, const ReadResult& r) {
    Json j;
    j["file"] = file;
    j["status"] = statusName(r.status);
    // With nothing found these keys are absent, not null, so a consumer must look at status first.
    if (r.status != ReadStatus::NothingFound) {
        j["kind"] = kindName(r.kind);
        j["size"] = r.size;
        j["layers"] = r.layers;
        j["dataCodewords"] = r.dataCodewords;
        j["checkCodewords"] = r.checkCodewords;
        j["rotation"] = r.rotation;
        j["mirrored"] = r.mirrored;
        j["readerInit"] = r.readerInit;
        j["verification"] = r.verification == Verification::Strict ? "strict" : "standard";
    }
    if (r.status == ReadStatus::Read) {
        j["correctedCodewords"] = r.correctedCodewords;
        if (!r.pass.empty()) j["pass"] = r.pass;
        j["identifier"] = r.symbologyIdentifier;
        if (r.kind == SymbolKind::Rune) j["runeValue"] = r.runeValue;
        j["text"] = r.text;
        j["textExact"] = r.textExact;
        // JSON strings hold Unicode text while the message may be arbitrary bytes, hence hex.
        j["bytes"] = hex(r.bytes);
        // Starting from an explicit array makes an empty list print as [] and not as null.
        Json eci = Json::array();
        for (const EciSegment& s : r.eciSegments) eci.push_back({{"eci", s.eci}, {"start", s.start}});
        j["eci"] = eci;
        j["gs1"] = r.gs1;
        if (r.structuredAppend.present())
            j["structuredAppend"] = {{"index", r.structuredAppend.index},
                                     {"count", r.structuredAppend.count},
                                     {"id", r.structuredAppend.id}};
        else
            j["structuredAppend"] = nullptr;
        if (r.cornersKnown) {
            Json corners = Json::array();
            for (const Corner& c : r.corners) corners.push_back({rounded(c.x), rounded(c.y)});
            j["corners"] = corners;
        } else {
            // A read without known corners keeps the key and sets it to null.
            j["corners"] = nullptr;
        }
    }
    // a file name need not be UTF-8: its stray bytes become U+FFFD
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace VorlixScan
