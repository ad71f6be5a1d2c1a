// SPDX-License-Identifier: Apache-2.0
// The inputs of a vorlix-scan run: the files named, standard input, and
// with -r the image files under each directory named.
#pragma once

#include <string>
#include <vector>

namespace VorlixScan {

struct ScanInput {
    std::string name;   // as given, or the path found under a directory; "-" for standard input
    std::string error;  // why it cannot be read (a directory without -r), else empty
};

// The inputs in the order given, a directory's files sorted by path; with
// `modules`, a directory's .txt files instead of its images. `fromDirectory`
// tells whether any input came from a walked directory.
std::vector<ScanInput> scanInputs(const std::vector<std::string>& names, bool recursive, bool modules,
                                  bool& fromDirectory);

}  // namespace VorlixScan
