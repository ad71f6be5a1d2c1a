// SPDX-License-Identifier: Apache-2.0
#include "tools/golden/GoldenCompare.h"

#include <map>
#include <sstream>

namespace vorlix_golden {

namespace {

// Matches readings to golden lines by their leading label words, not by position. The part name, a
// line's first word, decides how many words form the label and how many after it the message.
// compareWithGolden indexes the golden and known lines by label, checks each reading against them,
// then looks for labels left without a partner. Differences are counted and printed through one
// helper, and the count decides the result.
std::vector<std::string> words(const std::string& line, size_t count) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (out.size() < count && in >> w) out.push_back(w);
    return out;
}

// Counts the part name itself: "chain 3 4 1 7 9" is a label of six words.
size_t labelWords(const std::string& part) {
    if (part == "sweep" || part == "desk") return 2;
    if (part == "chain") return 6;
    return 4;  // <part> <seed> <category> <index>
}

// Words of a reading that carry the message: eval-style lines begin
// "<result> <length> <hash>", read() lines "<status> <length> <hash>",
// chain and shared lines hold the message alone.
size_t messageWords(const std::string& part) {
    if (part == "chain") return 3;  // "read|refused <length> <hash>" or "<length> <hash>"
    if (part == "shared") return 2;
    return 3;
}

// Maps each label to its whole line. Of two lines with one label the first is kept, and the second
// is reported and clears ok, which fails the comparison even if every reading matches.
std::map<std::string, std::string> byLabel(const std::vector<std::string>& lines, std::ostream& out, bool& ok,
                                           const char* what) {
    std::map<std::string, std::string> m;
    for (const std::string& l : lines) {
        if (l.empty() || l[0] == '#') continue;  // a comment of the known differences
        const std::string label = lineLabel(l);
        if (!m.emplace(label, l).second) {
            out << what << ": two lines for " << label << "\n";
            ok = false;
        }
    }
    return m;
}

}  // namespace

std::string lineLabel(const std::string& line) {
    const std::vector<std::string> first = words(line, 1);
    if (first.empty()) return "";
    std::string label;
    // Words are joined by single spaces, so spacing in the line doesn't affect the label.
    for (const std::string& w : words(line, labelWords(first[0]))) label += (label.empty() ? "" : " ") + w;
    return label;
}

// Takes label and message words together, then drops the label: "eval 1 0 5 0 12 ab text" has 4 +
// 3 words taken and gives "0 12 ab". A line that ends early gives what is there, perhaps nothing.
std::string messageOf(const std::string& line) {
    const std::vector<std::string> first = words(line, 1);
    if (first.empty()) return "";
    const size_t skip = labelWords(first[0]);
    const std::vector<std::string> w = words(line, skip + messageWords(first[0]));
    std::string m;
    for (size_t i = skip; i < w.size(); ++i) m += (m.empty() ? "" : " ") + w[i];
    return m;
}

bool compareWithGolden(const std::vector<std::string>& lines, const std::vector<std::string>& golden,
                       const std::vector<std::string>& known, bool whole, const std::set<std::string>& skipped,
                       std::ostream& out) {
    bool ok = true;
    const std::map<std::string, std::string> want = byLabel(golden, out, ok, "golden file");
    const std::map<std::string, std::string> differs = byLabel(known, out, ok, "known differences");
    std::map<std::string, bool> seen;
    size_t differences = 0, accepted = 0;
    const auto report = [&](const std::string& text) {
        // Counts past 40 too, since the total decides the result and the closing lines.
        if (++differences <= 40) out << text << "\n";
    };
    for (const std::string& l : lines) {
        const std::string label = lineLabel(l);
        // Marked before the lookup, so a frame that differs isn't also reported as no longer
        // written.
        seen[label] = true;
        const auto g = want.find(label);
        if (g == want.end()) {
            report("new frame, no golden line: " + l);
            continue;
        }
        if (g->second == l) continue;
        const auto k = differs.find(label);
        // The entry must equal the reading in full; a stale one falls through to an ordinary
        // difference.
        if (k != differs.end() && k->second == l) {
            // The golden message must match too, so the list can excuse a changed status text but
            // not a changed message.
            if (messageOf(l) == messageOf(g->second)) {
                ++accepted;
                continue;
            }
            report("listed as a known difference but reads another message (a fault, not a difference):\n  golden: " +
                   g->second + "\n     now: " + l);
            continue;
        }
        report("golden: " + g->second + "\n   now: " + l);
    }
    // In a sample, absent frames are expected, so this check would report them wrongly.
    if (whole)
        for (const auto& [label, line] : want)
            if (!seen.count(label) && !skipped.count(label)) report("the tool no longer writes this frame: " + line);
    // Runs for samples too, as it compares only the two files.
    for (const auto& [label, line] : differs)
        if (!want.count(label)) report("known difference for a frame the golden file lacks: " + line);
    if (differences > 40) out << "... and " << differences - 40 << " more\n";
    if (differences) {
        out << differences << " of " << lines.size() << " readings differ from the golden file\n";
        ok = false;
    } else {
        out << "all " << lines.size() << " readings as in the golden file";
        if (accepted) out << " (" << accepted << " through the known differences)";
        out << "\n";
    }
    return ok;
}

}  // namespace vorlix_golden
