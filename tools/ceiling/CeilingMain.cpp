// SPDX-License-Identifier: Apache-2.0
// vorlix-ceiling: per category and seed, how many frames the reader reads
// against how many any reader could: a frame counts as readable when its
// symbol's modules as printed (thermal print: the dots left out light)
// decode within the verification margin, which every pass after the first
// demands; and how many more frames lie beyond that ceiling only because of
// the margin (their printed modules decode with every correction the check
// codewords allow).
// Usage: vorlix-ceiling [--seed N]... [--category NAME]... [--per-category N]
//                       [--threads N] [--list]
//   --list  also lists the readable frames the reader missed, and the
//           frames it read although their printed modules are not readable
// Exit status: 0, or 2 for bad options.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/EvalCorpus.h"
#include "tools/EvalRunner.h"
#include "tools/ceiling/PrintedSymbol.h"

namespace {

using namespace vorlix_eval;

struct Options {
    std::vector<uint64_t> seeds;
    std::vector<int> categories;
    int perCategory = 72;
    int threads = 3;
    bool list = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") {
            o.list = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        char* end = nullptr;
        const long long n = std::strtoll(v.c_str(), &end, 10);
        const bool number = !v.empty() && *end == 0;
        if (a == "--seed" && number && n >= 0) o.seeds.push_back(static_cast<uint64_t>(n));
        else if (a == "--per-category" && number && n >= 1 && n <= 100000) o.perCategory = static_cast<int>(n);
        else if (a == "--threads" && number && n >= 1 && n <= 256) o.threads = static_cast<int>(n);
        else if (a == "--category") {
            const int c = EvalCorpus::findCategory(v);
            if (c < 0 || !EvalCorpus::hasAztec(c)) {
                std::cerr << "vorlix-ceiling: no category with a symbol named \"" << v << "\"\n";
                return false;
            }
            o.categories.push_back(c);
        } else
            return false;
    }
    if (o.seeds.empty()) o.seeds.push_back(1);
    if (o.categories.empty()) o.categories.push_back(EvalCorpus::findCategory("thermal dots and tint"));
    return true;
}

struct Count {
    int frames = 0, readable = 0, read = 0, readReadable = 0;
    int beyondMargin = 0;  // not readable, but decodable with full correction
};

struct Sink {
    uint64_t seed;
    bool list;
    std::vector<Count>* counts;  // per category
    std::vector<std::pair<int, std::string>> notes;  // frame index, line
};

void keep(const Frame& f, const FrameResult& r, void* context) {
    Sink& sink = *static_cast<Sink*>(context);
    const bool readable = vorlix_ceiling::decodesWithinMargin(f.printed, f.payload);
    const bool read = r.outcome == Outcome::Correct;
    Count& c = (*sink.counts)[static_cast<size_t>(r.category)];
    ++c.frames;
    c.readable += readable;
    c.read += read;
    c.readReadable += read && readable;
    c.beyondMargin += !readable && vorlix_ceiling::decodesWithFullCorrection(f.printed, f.payload);
    if (sink.list && readable != read)
        sink.notes.emplace_back(r.index, std::string(readable ? "- readable, missed" : "- read, printed modules not readable") +
                             ": --seed " + std::to_string(sink.seed) + " --category \"" +
                             EvalCorpus::categories()[static_cast<size_t>(r.category)] + "\" --index " +
                             std::to_string(r.index) + ": " + f.description);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: vorlix-ceiling [--seed N]... [--category NAME]... [--per-category N] [--threads N] "
                     "[--list]\n";
        return 2;
    }
    std::printf("| category | seed | frames | printed modules readable | read | read of the readable | "
                "decodable beyond the margin only |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::string> notes;
    for (const uint64_t seed : o.seeds) {
        std::vector<Job> jobs;
        for (const int c : o.categories)
            for (int i = 0; i < o.perCategory; ++i) jobs.push_back({c, i});
        const EvalCorpus corpus(seed);
        std::vector<Count> counts(EvalCorpus::categories().size());
        Sink sink{seed, o.list, &counts, {}};
        EvalRunner(corpus, o.threads).run(jobs, keep, &sink);
        for (const int c : o.categories) {
            const Count& n = counts[static_cast<size_t>(c)];
            std::printf("| %s | %llu | %d | %d | %d | %d | %d |\n",
                        EvalCorpus::categories()[static_cast<size_t>(c)].c_str(), static_cast<unsigned long long>(seed),
                        n.frames, n.readable, n.read, n.readReadable, n.beyondMargin);
        }
        std::sort(sink.notes.begin(), sink.notes.end());
        for (const auto& n : sink.notes) notes.push_back(n.second);
    }
    if (!notes.empty()) std::printf("\n");
    for (const auto& n : notes) std::printf("%s\n", n.c_str());
    return 0;
}
