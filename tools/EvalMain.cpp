// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: a seeded robustness evaluation of the reader. It draws libzint
// Aztec symbols of every size into camera-like frames under one impairment
// per category, adds frames without an Aztec symbol, reads them all and
// prints per category the share read correctly, the share read wrongly and
// the false positives, with the median and worst time per frame.
//
// Exit status: 0 when nothing was read wrongly and nothing was read from a
// frame without a symbol, 1 otherwise, 2 for bad options.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/EvalCorpus.h"
#include "tools/EvalPlot.h"
#include "tools/EvalReport.h"
#include "tools/EvalRunner.h"

namespace {

using namespace vorlix_eval;

// Turns the command line into a list of Jobs, one per category and frame index, and hands them to
// an EvalRunner, which calls keepFrame back. keepFrame works on a Sink that main owns: it saves
// images, feeds the plot and collects text lines, because the pixels are gone once it returns.
// After the run main prints the EvalReport table and the collected lines, writes the charts if
// asked, and takes the exit status from the report's fault count. The report and the sink only
// refer to main's locals, so those must outlive them.
const char* const kUsage =
    "usage: vorlix-eval [--seed N] [--per-category N] [--threads N]\n"
    "                   [--category NAME]... [--index I] [--save DIR] [--list-misses] [--photo]\n"
    "                   [--strict]\n"
    "  --seed N          corpus seed (default 1); frames follow from seed, category, index\n"
    "  --per-category N  frames per category (default 72: every symbol size twice)\n"
    "  --threads N       reading threads (default: the number of cores)\n"
    "  --category NAME   only this category (repeatable); names as in the table\n"
    "  --index I         only frame I of each chosen category\n"
    "  --save DIR        write DIR/<category>-<index>.pgm for every wrong read and false\n"
    "                    positive (and for every frame when --index is given)\n"
    "  --list-misses     also list the Aztec frames that read nothing\n"
    "  --read-all        read every frame with readAll (frames of several symbols always are)\n"
    "  --read-all-photo  read every frame with readAllPhoto\n"
    "  --photo           read each frame as a whole photograph (readAztecPhoto, R = G = B)\n"
    "                    instead of through recognizeRawData\n"
    "  --plot DIR        also write DIR/README.md (the table) and an SVG chart of the\n"
    "                    share read against every condition that varies in a category\n"
    "  --strict          read with read() under strict verification instead of\n"
    "                    recognizeRawData, readAll strict too; with --photo, the\n"
    "                    photograph path under its strict rule\n";

// Defaults double as "not given": threads 0 becomes the core count in main, an empty category list
// becomes the whole table, index -1 means indices 0 to perCategory - 1, and an empty directory
// name switches saving or plotting off.
struct Options {
    uint64_t seed = 1;
    int perCategory = 72;
    int threads = 0;
    std::vector<int> categories;
    int index = -1;
    std::string saveDir;
    std::string plotDir;
    bool listMisses = false;
    bool readAll = false;
    bool readAllPhoto = false;
    bool photo = false;
    bool strict = false;
};

// The whole text must be a decimal number within lo..hi, both included. "12x" fails because end
// stops at the x, and an empty text fails because end never moves. value is overwritten even on
// failure.
bool parseNumber(const char* text, long long lo, long long hi, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == 0 && value >= lo && value <= hi;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list-misses") {
            o.listMisses = true;
            continue;
        }
        if (a == "--photo") {
            o.photo = true;
            continue;
        }
        if (a == "--read-all" || a == "--read-all-photo") {
            // The two flags share readAll, and the later one decides readAllPhoto:
            // --read-all-photo followed by --read-all leaves it false.
            o.readAll = true;
            o.readAllPhoto = a == "--read-all-photo";
            continue;
        }
        if (a == "--strict") {
            o.strict = true;
            continue;
        }
        // What gets here must take a value, so a last argument without one is refused, and so is
        // an unknown flag in that place.
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long long n = 0;
        // Name and value are tested together, so a bad value falls through the chain to the final
        // else. "--threads 0" matches the name, fails the range 1 to 256, matches nothing further
        // and makes parse return false.
        if (a == "--seed" && parseNumber(v, 0, 0x7fffffffffffffffLL, n)) o.seed = static_cast<uint64_t>(n);
        else if (a == "--per-category" && parseNumber(v, 1, 1000000, n)) o.perCategory = static_cast<int>(n);
        else if (a == "--threads" && parseNumber(v, 1, 256, n)) o.threads = static_cast<int>(n);
        else if (a == "--index" && parseNumber(v, 0, 1000000, n)) o.index = static_cast<int>(n);
        else if (a == "--save") o.saveDir = v;
        else if (a == "--plot") o.plotDir = v;
        else if (a == "--category") {
            const int c = EvalCorpus::findCategory(v);
            if (c < 0) {
                std::cerr << "vorlix-eval: no category \"" << v << "\"; the categories are:\n";
                for (const auto& name : EvalCorpus::categories()) std::cerr << "  " << name << "\n";
                return false;
            }
            // Naming a category twice queues its frames twice, and they then count twice in the
            // table.
            o.categories.push_back(c);
        } else return false;
    }
    return true;
}

// Spaces and colons become hyphens one for one, without merging: a category "a: b" at index 3
// gives "a--b-3.pgm".
std::string fileName(const FrameResult& r) {
    std::string name = EvalCorpus::categories()[r.category];
    for (char& c : name)
        if (c == ' ' || c == ':') c = '-';
    return name + "-" + std::to_string(r.index) + ".pgm";
}

// Binary PGM: a text header, then one byte per pixel with 255 as white. The stream must be binary,
// or a platform that translates newlines would alter pixels of value 10. A failure is only
// reported on stderr and the run goes on.
void savePgm(const std::string& path, const Frame& f) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << f.width << " " << f.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(f.pixels.data()), static_cast<std::streamsize>(f.pixels.size()));
    if (!out) std::cerr << "vorlix-eval: cannot write " << path << "\n";
}

// Shows at most 40 bytes on one line. Bytes outside printable ASCII become \xNN, so a newline
// shows as \x0a; the backslash is written as \x5c so that it can't be taken for the start of an
// escape.
std::string preview(const std::string& bytes) {
    std::string s;
    for (size_t i = 0; i < bytes.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        char hex[8];
        if (c >= 32 && c < 127 && c != '\\') s.push_back(static_cast<char>(c));
        else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        }
    }
    if (bytes.size() > 40) s += "...";
    return s;
}

struct Sink {
    const Options* options;
    std::vector<std::string> notes;  // per-frame lines printed after the table
    EvalPlot plot;
};

// Called for every frame, one at a time: notes on faults (and misses), and
// the saved frames. The frame exists only during the call.
void keepFrame(const Frame& f, const FrameResult& r, void* context) {
    Sink& sink = *static_cast<Sink*>(context);
    const Options& o = *sink.options;
    if (!o.plotDir.empty()) sink.plot.add(f, r);
    // An exception counts as a fault whatever the outcome says, and is therefore kept out of the
    // misses. EvalReport::faults() applies the same test; the two must stay in step, or the lines
    // printed and the total would disagree.
    const bool fault = r.outcome == Outcome::Wrong || r.outcome == Outcome::FalsePositive || !r.error.empty();
    const bool miss = r.outcome == Outcome::Missed && r.error.empty();
    if (!o.saveDir.empty() && (fault || o.index >= 0)) savePgm(o.saveDir + "/" + fileName(r), f);
    // With --index the line is written for any outcome, even a correct read, since the user asked
    // for that very frame.
    if (!fault && !(miss && o.listMisses) && o.index < 0) return;
    // Indexed by the numeric value of Outcome, so the order here must follow the enum's.
    static const char* const words[] = {"read", "WRONG READ", "missed", "nothing read", "FALSE POSITIVE"};
    std::string line = "- " + std::string(words[static_cast<int>(r.outcome)]) + ": --seed " +
                       std::to_string(o.seed) + " --category \"" + EvalCorpus::categories()[r.category] +
                       "\" --index " + std::to_string(r.index) + ": " + f.description;
    if (!r.error.empty()) line += "; EXCEPTION: " + r.error;
    if (r.outcome == Outcome::Wrong) line += "; expected " + std::to_string(f.payload.size()) + " bytes \"" + preview(f.payload) + "\"";
    if (!r.got.empty()) line += "; got " + std::to_string(r.got.size()) + " bytes \"" + preview(r.got) + "\"";
    // Pushed without a lock, which relies on the runner making one call at a time.
    sink.notes.push_back(line);
}

// The charts and, beside them, the table they belong to.
bool writePlots(const Options& o, const EvalPlot& plot, const EvalReport& report, size_t frames) {
    std::vector<std::string> files;
    std::string reason;
    // The charts come first because the README links to the names that write() returns. Nothing
    // here creates the directory, so it must exist already.
    if (!plot.write(o.plotDir, files, reason)) {
        std::cerr << "vorlix-eval: " << reason << "\n";
        return false;
    }
    const std::string index = o.plotDir + "/README.md";
    std::ofstream out(index);
    out << "# The evaluation at seed " << o.seed << " (" << frames << " frames)\n\n"
        << "Written by `vorlix-eval --seed " << o.seed << " --plot DIR`; `scripts/eval-plots` makes it again.\n\n";
    report.writeTable(out);
    out << "\n## Share read against each condition\n\n";
    for (const std::string& f : files) out << "![" << f << "](" << f << ")\n";
    // One test at the end is enough for the writes above, as a failed stream stays failed.
    if (!out) {
        std::cerr << "vorlix-eval: cannot write " << index << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.categories.empty())
        for (int c = 0; c < static_cast<int>(EvalCorpus::categories().size()); ++c) o.categories.push_back(c);

    std::vector<Job> jobs;
    for (int c : o.categories) {
        // With --index each chosen category gives one job; otherwise two categories at the default
        // 72 give 144.
        if (o.index >= 0) jobs.push_back({c, o.index});
        else
            for (int i = 0; i < o.perCategory; ++i) jobs.push_back({c, i});
    }

    const EvalCorpus corpus(o.seed);
    EvalRunner runner(corpus, o.threads, o.photo ? ReadPath::Photo : ReadPath::Camera, o.strict);
    runner.readAllEverywhere(o.readAll, o.readAllPhoto);
    Sink sink{&o, {}, {}};
    const auto start = std::chrono::steady_clock::now();
    std::vector<FrameResult> results;
    // An exception that leaves run() ends the program before any table is printed; one tied to a
    // single frame arrives in its FrameResult's error instead.
    try {
        results = runner.run(jobs, keepFrame, &sink);
    } catch (const std::exception& e) {
        std::cerr << "vorlix-eval: " << e.what() << "\n";
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const EvalReport report(results);
    // The thread count printed is capped by the number of jobs: one job with 16 threads allowed
    // prints 1.
    const size_t threads = std::min(jobs.size(), static_cast<size_t>(o.threads));
    std::cout << (o.photo ? "Photograph path. " : "") << (o.strict ? "Strict verification. " : "") << "Seed "
              << o.seed << ", " << jobs.size() << " frames, " << threads
              << " threads, " << static_cast<int>(seconds + 0.5) << " s (making and reading).\n\n";
    report.writeTable(std::cout);
    if (!sink.notes.empty()) {
        std::cout << "\n";
        for (const auto& n : sink.notes) std::cout << n << "\n";
    }
    const int faults = report.faults();
    // Runs after the table is out, so a chart that can't be written costs only the closing
    // verdict. Its status 2 takes precedence over the 1 for faults.
    if (!o.plotDir.empty() && !writePlots(o, sink.plot, report, jobs.size())) return 2;
    std::cout << "\n" << (faults ? std::to_string(faults) + " FAULTS (wrong reads, false positives or exceptions)"
                                 : std::string("No wrong reads, no false positives."))
              << "\n";
    return faults ? 1 : 0;
}
