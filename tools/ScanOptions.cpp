// SPDX-License-Identifier: Apache-2.0
#include "tools/ScanOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

namespace VorlixScan {
namespace {

// Turns the argument list into a ScanOptions value, or ends the run with an exit code. CLI11 first
// fills the bound variables, then help, errors and --version are dealt with, then combinations
// CLI11 was not told about are refused. Only after those checks are the separate flags folded into
// one source and one form.
const char* const kDescription =
    "vorlix-scan reads the Aztec Code symbol of each FILE and writes one line per symbol,\n"
    "AZTEC:<text>, the file name in front when several files are given.\n";

// The statuses named here repeat the kExit constants of ScanCommand and have to change with them.
const char* const kFooter =
    "FILE is an image (JPEG, PNG, WebP, HEIC/AVIF, PGM/PPM, BMP...) or '-' for standard input.\n"
    "Exit status: 0 something was read, 4 nothing was read, 1 bad usage or a file that\n"
    "could not be opened or decoded (the other files are still read).";

}  // namespace

// CLI11 writes straight into `o`, so after a false return it may be partly filled and should not
// be used.
bool ScanOptions::parse(const std::vector<std::string>& args, ScanOptions& o, std::ostream& out,
                        std::ostream& err, int& exitCode) {
    CLI::App app(kDescription, "vorlix-scan");
    app.footer(kFooter);
    // These stay local because they are combined below or end the run; the other flags bind
    // directly to fields of `o`.
    bool photo = false, modules = false, raw = false, json = false, quiet = false, version = false;
    app.add_flag("--photo", photo, "search the whole image instead of the frame centre");
    app.add_flag("--modules", modules, "FILE is a module matrix as text (zint --dump)");
    app.add_flag("--raw", raw, "write the message bytes alone, each followed by a newline; a rune as its value");
    app.add_flag("--json", json,
                 "write one JSON object per symbol: status, text, bytes in hex, identifier, ECI, GS1, "
                 "structured append, reader init, geometry");
    app.add_flag("-q,--quiet", quiet, "write the text alone, without symbology or file name");
    app.add_flag("--status", o.showStatus, "write the recognition status text to standard error");
    app.add_flag("--standard", o.standard,
                 "accept what recognize accepts: the first pass and the photograph search correct to full "
                 "capacity (default: strict verification, no decode whose chance of being another message's "
                 "is more than negligible)");
    app.add_flag("-r,--recursive", o.recursive, "read the image files in directories and below");
    // The range includes both ends, so 0 or 257 is a parse error and exits with 1.
    app.add_option("-j,--jobs", o.jobs, "read N files at a time (output stays in input order)")
        ->check(CLI::Range(1, 256))
        ->type_name("N");
    app.add_option("--annotate", o.annotate,
                   "write the image to OUT.png with every symbol found drawn over it: outline, corners, "
                   "centre, module grid and a label (green read, orange seen but not readable, blue rune)")
        ->type_name("OUT.png");
    app.add_flag("--version", version, "print the version and exit");
    app.add_option("FILE", o.files, "images to read")->type_name("");
    // CLI11 takes a vector of arguments last first
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        exitCode = 0;
        return false;
    } catch (const CLI::ParseError& e) {
        err << "vorlix-scan: " << e.what() << "\nRun 'vorlix-scan --help' for the options.\n";
        exitCode = 1;
        return false;
    }
    // Tested before the check for an empty file list, so --version works without a FILE.
    if (version) {
        out << "vorlix-scan " << VORLIX_SCAN_VERSION << "\n";
        exitCode = 0;
        return false;
    }
    const auto usage = [&](const char* reason) {
        err << "vorlix-scan: " << reason << "\nRun 'vorlix-scan --help' for the options.\n";
        exitCode = 1;
        return false;
    };
    if (photo && modules) return usage("--photo and --modules exclude each other: a module matrix is no photograph");
    if (raw && json) return usage("--raw and --json exclude each other: the JSON object holds the bytes (\"bytes\", in hex)");
    if (o.files.empty()) return usage("no FILE given");
    // The list is known not to be empty here, so a size other than 1 means several files.
    if (!o.annotate.empty() && (modules || o.recursive || o.files.size() != 1))
        return usage("--annotate draws over one image: give one FILE, not a module matrix or a directory");
    // scanInput hands the same stream to each "-", and parallel jobs must not share it.
    if (std::count(o.files.begin(), o.files.end(), "-") > 1) return usage("standard input ('-') given more than once");
    o.source = modules ? Source::Modules : photo ? Source::Photo : Source::Camera;
    // The order settles what is not refused above: --json with -q gives Json, and --raw with -q
    // gives Raw.
    o.form = json ? Form::Json : raw ? Form::Raw : quiet ? Form::Bare : Form::Text;
    return true;
}

}  // namespace VorlixScan
