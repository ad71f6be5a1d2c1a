// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: the per-category summary of a run as a Markdown table.
#pragma once

#include <ostream>
#include <vector>

#include "tools/EvalRunner.h"

namespace vorlix_eval {

class EvalReport {
public:
    explicit EvalReport(const std::vector<FrameResult>& results) : results_(results) {}

    // One row per category that has frames, then a row of totals. Aztec
    // categories show the shares read correctly and wrongly (other bytes);
    // the others show false positives. Times are per frame, in milliseconds.
    void writeTable(std::ostream& out) const;
    // Wrong reads, false positives and exceptions out of the reader: the
    // faults the evaluation exists for.
    int faults() const;

private:
    const std::vector<FrameResult>& results_;  // borrowed; outlives the report
};

}  // namespace vorlix_eval
