// SPDX-License-Identifier: Apache-2.0
#include "tools/ScanCommand.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <istream>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

#include "tools/ImageFile.h"
#include "tools/annotate/Annotation.h"
#include "tools/annotate/PngWrite.h"
#include "tools/ImageScanner.h"
#include "tools/ModuleMatrixText.h"
#include "tools/ScanInputs.h"
#include "tools/ScanOptions.h"
#include "tools/ScanOutput.h"

namespace VorlixScan {
namespace {

// What one input gave, kept until its turn to be written.
struct Outcome {
    std::string out;
    // Warnings, status text and failure reasons gather here, each ending in its own newline.
    std::string err;
    // Stays at this value unless scanStream reads a symbol or something fails.
    int code = ScanCommand::kExitNotDecoded;
};

// The status text on one line: the engine's texts hold line breaks.
std::string oneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Returns its text in an Outcome instead of writing to the output streams, so scanAll can call it
// from a worker thread and still keep the output in input order.
Outcome scanStream(const std::string& name, std::istream& input, const ScanOptions& o, bool named) {
    Outcome r;
    const std::string prefix = "vorlix-scan: " + name + ": ";
    FileScan scan;
    std::string reason;
    bool annotateFailed = false;
    if (o.source == ScanOptions::Source::Modules) {
        ModuleGrid grid;
        if (!ModuleMatrixText::parse(input, grid, reason)) {
            r.err = prefix + reason + "\n";
            r.code = ScanCommand::kExitBadInput;
            return r;
        }
        scan = ImageScanner::scanModules(grid);
    } else {
        ImageFile image;
        if (!ImageFile::load(input, image, reason)) {
            r.err = prefix + reason + "\n";
            r.code = ScanCommand::kExitBadInput;
            return r;
        }
        // Warnings do not touch the exit code; the scan goes on with the image as loaded.
        for (const std::string& warning : image.warnings) r.err += prefix + "warning: " + warning + "\n";
        scan = ImageScanner::scan(image, o.source == ScanOptions::Source::Photo, o.showStatus, o.standard);
        if (o.showStatus) r.err += name + ": " + oneLine(scan.status) + "\n";
        // ScanOptions::parse allows --annotate with a single FILE only, so no two inputs write the
        // same picture.
        if (!o.annotate.empty()) {
            Annotate::Canvas canvas(image.width, image.height, image.channels, image.pixels);
            Annotate::annotate(canvas, scan.results);
            std::string why;
            if (!Annotate::writePng(o.annotate, canvas, why)) {
                r.err += "vorlix-scan: --annotate: " + why + "\n";
                // Only noted here, so the text of the symbols read is still produced below.
                annotateFailed = true;
            }
        }
    }
    r.out = scanOutput(name, named, o.form, scan);
    if (ImageScanner::anyRead(scan)) {
        r.code = ScanCommand::kExitDecoded;
    } else {
        // The reason is added only when no symbol was read, and the code then keeps its
        // not-decoded default.
        r.err += prefix + scan.reason + "\n";
    }
    // what was read stands; the picture of it could not be written
    if (annotateFailed) r.code = ScanCommand::kExitBadInput;
    return r;
}

Outcome scanInput(const ScanInput& input, const ScanOptions& o, bool named, std::istream& in) {
    // scanInputs has already found this input unusable, so its error is reported without opening
    // anything.
    if (!input.error.empty()) return {"", "vorlix-scan: " + input.name + ": " + input.error + "\n", ScanCommand::kExitBadInput};
    try {
        // Option parsing refuses a second "-", so at most one thread ever reads from `in`.
        if (input.name == "-") return scanStream(input.name, in, o, named);
        // Opening a file need not set errno, so an old value is cleared first; a zero afterwards
        // becomes "unknown reason".
        errno = 0;
        std::ifstream file(input.name, std::ios::binary);
        if (!file) {
            // Copied at once, before building the message can change errno.
            const int e = errno;
            return {"",
                    "vorlix-scan: " + input.name + ": cannot open: " +
                        (e ? std::error_code(e, std::generic_category()).message() : std::string("unknown reason")) +
                        "\n",
                    ScanCommand::kExitBadInput};
        }
        return scanStream(input.name, file, o, named);
    } catch (const std::exception& e) {
        // One failing input becomes one bad outcome and the others go on. An exception leaving a
        // worker thread would end the whole program.
        return {"", "vorlix-scan: " + input.name + ": " + e.what() + "\n", ScanCommand::kExitBadInput};
    }
}

// Runs every input on `jobs` threads and hands the outcomes over in input order.
template <class Write>
void scanAll(const std::vector<ScanInput>& inputs, const ScanOptions& o, bool named, std::istream& in,
             Write write) {
    // With one job or one input no thread is started, and each outcome is written as soon as it
    // exists.
    if (o.jobs <= 1 || inputs.size() <= 1) {
        for (size_t k = 0; k < inputs.size(); ++k) write(k, scanInput(inputs[k], o, named, in));
        return;
    }
    // Sized once and never resized: slot k belongs to input k, and `lock` guards it together with
    // done[k].
    std::vector<Outcome> outcomes(inputs.size());
    std::vector<char> done(inputs.size(), 0);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment claims an index, so no input is scanned twice. Each thread stops at
        // its first index past the end: with 3 inputs and 2 threads, next ends at 5.
        for (size_t k; (k = next++) < inputs.size();) {
            // The scan runs outside the lock; holding it here would make the threads take turns.
            Outcome result = scanInput(inputs[k], o, named, in);
            {
                const std::lock_guard<std::mutex> hold(lock);
                outcomes[k] = std::move(result);
                done[k] = 1;
            }
            ready.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // Never more threads than inputs: 8 jobs for 3 files start 3.
    const size_t count = std::min(static_cast<size_t>(o.jobs), inputs.size());
    for (size_t t = 0; t < count; ++t) threads.emplace_back(work);
    for (size_t k = 0; k < inputs.size(); ++k) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> hold(lock);
            // The predicate covers a slot filled before the wait began as well as wake-ups meant
            // for another slot. If input 2 finishes before input 0, its outcome simply stays in
            // its slot.
            ready.wait(hold, [&] { return done[k] != 0; });
            outcome = std::move(outcomes[k]);
        }
        // Called without the lock, so slow output does not hold up the workers.
        write(k, std::move(outcome));
    }
    // The threads use this function's locals by reference, and destroying an unjoined thread ends
    // the program.
    for (std::thread& t : threads) t.join();
}

}  // namespace

int ScanCommand::run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err, bool progress) {
    ScanOptions o;
    int exitCode = 0;
    if (!ScanOptions::parse(args, o, out, err, exitCode)) return exitCode;
    bool fromDirectory = false;
    const std::vector<ScanInput> inputs =
        scanInputs(o.files, o.recursive, o.source == ScanOptions::Source::Modules, fromDirectory);
    // A directory turns names on even if it holds a single file, since the user did not type that
    // file's name.
    const bool named = inputs.size() > 1 || fromDirectory;
    const bool showProgress = progress && inputs.size() >= kProgressFrom;
    // Back to the start of the line, then erase to its end.
    const char* const clearLine = "\r\033[K";

    // an input that could not be read outranks one without a symbol
    bool bad = false, read = false;
    // scanAll calls this on the calling thread and in input order, so the streams and both flags
    // need no lock.
    scanAll(inputs, o, named, in, [&](size_t k, Outcome outcome) {
        if (showProgress) err << clearLine;
        out << outcome.out;
        if (!outcome.err.empty()) {
            // Flushing out first keeps an input's text ahead of its messages when both streams go
            // to one terminal.
            out.flush();
            err << outcome.err;
        }
        if (showProgress) {
            out.flush();
            // No newline, so the next clearLine can wipe the counter.
            err << "vorlix-scan: " << k + 1 << "/" << inputs.size() << " files" << std::flush;
        }
        bad |= outcome.code == kExitBadInput;
        read |= outcome.code == kExitDecoded;
    });
    if (showProgress) err << clearLine << std::flush;
    out.flush();
    // Codes 4, 0 and 1 together give 1; 4 and 0 give 0; 4 alone gives 4.
    if (bad) return kExitBadInput;
    return read ? kExitDecoded : kExitNotDecoded;
}

}  // namespace VorlixScan
