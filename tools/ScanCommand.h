// SPDX-License-Identifier: Apache-2.0
// The vorlix-scan command line: the inputs in turn (or N at a time), their
// output in input order, the exit status of the run.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace VorlixScan {

class ScanCommand {
public:
    static constexpr int kExitDecoded = 0;   // something was read
    static constexpr int kExitBadInput = 1;  // bad usage, or an input that could not be opened or decoded
    static constexpr int kExitNotDecoded = 4;
    // batches of this many inputs show a progress line
    static constexpr size_t kProgressFrom = 8;

    // Runs the command; messages go to out, reasons and usage to err.
    // `progress`: err is a terminal, where a long batch shows its progress.
    static int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress = false);
};

}  // namespace VorlixScan
