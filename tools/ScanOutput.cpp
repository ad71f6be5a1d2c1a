// SPDX-License-Identifier: Apache-2.0
#include "tools/ScanOutput.h"

#include "tools/ResultJson.h"

namespace VorlixScan {

using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ReadStatus;
using ZELBarcodeReader::SymbolKind;

// Formats the results of one input as the text for standard output. Json takes every result,
// whatever its status, into one array on one line; the other forms skip results that were not read
// and give each remaining symbol its own line. If nothing was read they return an empty string.
std::string scanOutput(const std::string& file, bool named, ScanOptions::Form form, const FileScan& scan) {
    std::string out;
    if (form == ScanOptions::Form::Json) {
        // one array per file, a symbol an element
        out = "[";
        // The comma goes before each element but the first, so no results give "[]".
        for (size_t k = 0; k < scan.results.size(); ++k) out += (k ? "," : "") + resultJson(file, scan.results[k]);
        return out + "]\n";
    }
    for (const ReadResult& r : scan.results) {
        if (r.status != ReadStatus::Read) continue;
        const bool rune = r.kind == SymbolKind::Rune;
        switch (form) {
            case ScanOptions::Form::Raw:
                // Built from the byte range, so zero bytes in the message are kept.
                out += rune ? std::to_string(r.runeValue) : std::string(r.bytes.begin(), r.bytes.end());
                break;
            case ScanOptions::Form::Bare:
                out += rune ? std::to_string(r.runeValue) : r.text;
                break;
            default:
                if (named) out += file + ": ";
                out += "AZTEC:" + (rune ? std::to_string(r.runeValue) : r.text);
                break;
        }
        out += '\n';
    }
    return out;
}

}  // namespace VorlixScan
