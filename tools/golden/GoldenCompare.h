// SPDX-License-Identifier: Apache-2.0
// Compares the readings of this build with the golden file, frame by frame
// (by each line's label, so that lines appended for new frames never shift
// the comparison of the others).
//
// A file of known differences holds lines as another build (the 32-bit
// one) writes them where its rounding gives another status text or other
// corners. Such a line is accepted only where it reads the same message as
// the golden line: a build that reads a symbol the other misses, or other
// bytes, has a fault, and listing it is refused.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vorlix_golden {

// The label of a line ("eval 1 0 5", "sweep 12", "chain 3 4 1 7 9" ...),
// from the number of label words its part has.
std::string lineLabel(const std::string& line);
// The part of a reading that says what was read (result, length and hash
// of the message), without the status text or the metadata.
std::string messageOf(const std::string& line);

// Every difference goes to `out`, each naming its frame; true when there
// is none. `whole`: the lines are every frame but those `skipped` names (by
// label), so any other golden line without one is a frame no longer read;
// otherwise they are a sample.
bool compareWithGolden(const std::vector<std::string>& lines, const std::vector<std::string>& golden,
                       const std::vector<std::string>& known, bool whole, const std::set<std::string>& skipped,
                       std::ostream& out);

}  // namespace vorlix_golden
