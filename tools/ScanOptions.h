// SPDX-License-Identifier: Apache-2.0
// What the vorlix-scan command line asks for.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace VorlixScan {

struct ScanOptions {
    enum class Source { Camera, Photo, Modules };
    enum class Form { Text, Bare, Raw, Json };

    Source source = Source::Camera;
    Form form = Form::Text;
    bool showStatus = false;
    // what recognize accepts, in place of strict verification
    bool standard = false;
    bool recursive = false;
    int jobs = 1;
    std::string annotate;  // a PNG file to draw what was found into; one image only
    std::vector<std::string> files;

    // The options of `args` (without the program name). False when the run
    // ends here: `exitCode` is then 0 after --help or --version (written to
    // out), 1 after a usage error (the reason written to err).
    static bool parse(const std::vector<std::string>& args, ScanOptions& options, std::ostream& out,
                      std::ostream& err, int& exitCode);
};

}  // namespace VorlixScan
