// SPDX-License-Identifier: Apache-2.0
// vorlix-eval --plot: read rate against each condition that varies
// continuously within a category (module size, blur, tilt, arc, contrast,
// noise...), one small SVG chart per category and condition, so that one
// look shows where the reader stops.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/EvalCorpus.h"
#include "tools/EvalRunner.h"

namespace vorlix_eval {

// The conditions a frame was made under, by name ("module px", "blur
// (module)", "tilt (deg)"...), from the frame and its description.
std::map<std::string, double> frameConditions(const Frame& f);

class EvalPlot {
public:
    // Called once per frame (one call at a time).
    void add(const Frame& f, const FrameResult& r);

    // One chart per category and condition whose values spread; returns the
    // file names written (relative to `dir`), or false with a reason.
    bool write(const std::string& dir, std::vector<std::string>& files, std::string& reason) const;

    // The chart of one category and condition as SVG text; empty when the
    // condition does not vary there.
    std::string chart(int category, const std::string& condition) const;

    std::vector<std::string> conditionsOf(int category) const;

private:
    struct Point {
        double value;
        bool read;
    };
    std::map<int, std::map<std::string, std::vector<Point>>> points_;
};

}  // namespace vorlix_eval
