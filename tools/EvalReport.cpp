// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalReport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/EvalCorpus.h"

namespace vorlix_eval {
namespace {

// Sums the results of a run into Markdown. writeTable adds each result to a Tally for its category
// and to one of two totals, and writeRow formats a Tally, with a dash in the columns that don't
// apply. A second table counts symbols instead of frames and appears only if some result has
// symbols. faults() goes over the same borrowed results on its own, so neither call depends on the
// other.
struct Tally {
    int frames = 0, correct = 0, wrong = 0, falsePositives = 0;
    std::vector<double> times;

    void add(const FrameResult& r) {
        ++frames;
        correct += r.outcome == Outcome::Correct;
        wrong += r.outcome == Outcome::Wrong;
        falsePositives += r.outcome == Outcome::FalsePositive;
        times.push_back(r.milliseconds);
    }
};

// 3 of 8 gives "37.5 % (3)"; a total of 0 gives 0.0 instead of a division by zero.
std::string share(int count, int of) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %% (%d)", of ? 100.0 * count / of : 0.0, count);
    return text;
}

std::string millis(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void writeRow(std::ostream& out, const std::string& name, const Tally& t, bool aztec) {
    const std::string none = "–";
    // Missed frames have no column: they are what the correct and wrong shares leave short of 100
    // %.
    out << "| " << name << " | " << t.frames << " | "
        << (aztec ? share(t.correct, t.frames) : none) << " | "
        << (aztec ? share(t.wrong, t.frames) : none) << " | "
        << (aztec ? none : share(t.falsePositives, t.frames)) << " | "
        << millis(median(t.times)) << " | "
        << millis(t.times.empty() ? 0 : *std::max_element(t.times.begin(), t.times.end()))
        << " |\n";
}

}  // namespace

void EvalReport::writeTable(std::ostream& out) const {
    const auto& names = EvalCorpus::categories();
    std::vector<Tally> tallies(names.size());
    Tally aztec, empty;
    for (const FrameResult& r : results_) {
        // The category is used as an index unchecked, so it must be a valid index into
        // categories().
        tallies[r.category].add(r);
        (EvalCorpus::hasAztec(r.category) ? aztec : empty).add(r);
    }
    out << "| category | frames | read correctly | read wrongly | false positives | median ms | worst ms |\n"
        << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (size_t c = 0; c < names.size(); ++c)
        if (tallies[c].frames)
            writeRow(out, names[c], tallies[c], EvalCorpus::hasAztec(static_cast<int>(c)));
    if (aztec.frames) writeRow(out, "**all with Aztec**", aztec, true);
    if (empty.frames) writeRow(out, "**all without Aztec**", empty, false);
    // frames of several symbols, read with readAll: counted by symbol
    bool header = false;
    for (size_t c = 0; c < names.size(); ++c) {
        int symbols = 0, read = 0, wrong = 0, twice = 0;
        for (const FrameResult& r : results_)
            if (r.category == static_cast<int>(c)) {
                symbols += r.symbols;
                read += r.symbolsRead;
                wrong += r.symbolsWrong;
                twice += r.symbolsTwice;
            }
        if (!symbols) continue;
        // The header waits for the first category with symbols, so a run without any prints no
        // empty table.
        if (!header)
            out << "\n| readAll category | symbols | read | wrong | reported twice |\n|---|---:|---:|---:|---:|\n";
        header = true;
        out << "| " << names[c] << " | " << symbols << " | " << share(read, symbols) << " | " << wrong << " | "
            << twice << " |\n";
    }
}

// Counts frames, not causes: a wrong read that also carries an error adds one.
int EvalReport::faults() const {
    return static_cast<int>(std::count_if(results_.begin(), results_.end(), [](const FrameResult& r) {
        return r.outcome == Outcome::Wrong || r.outcome == Outcome::FalsePositive || !r.error.empty();
    }));
}

}  // namespace vorlix_eval
