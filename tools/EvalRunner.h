// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: reads the frames of a corpus with the public reader, on
// several threads, and keeps what each read gave.
#pragma once

#include <string>
#include <vector>

#include "tools/EvalCorpus.h"

namespace vorlix_eval {

enum class Outcome { Correct, Wrong, Missed, Rejected, FalsePositive };

struct FrameResult {
    int category = 0;
    int index = 0;
    Outcome outcome = Outcome::Missed;
    double milliseconds = 0;  // the reading call alone
    std::string got;          // the bytes read, for wrong reads and false positives
    std::string error;        // an exception that left the reader
    // frames of several symbols (readAll): symbols drawn, read correctly,
    // read results that match no symbol, symbols reported more than once
    int symbols = 0, symbolsRead = 0, symbolsWrong = 0, symbolsTwice = 0;
};

struct Job {
    int category;
    int index;
};

// The camera path (recognizeRawData) or the photograph path
// (readAztecPhoto on the frame as colour, R = G = B).
enum class ReadPath { Camera, Photo };

class EvalRunner {
public:
    // With `strict`, frames are read under strict verification: camera
    // frames by read() instead of recognizeRawData, photographs by the
    // photograph path's strict rule, and readAll strict too; without it,
    // readAll under standard.
    EvalRunner(const EvalCorpus& corpus, int threads, ReadPath path = ReadPath::Camera, bool strict = false)
        : corpus_(corpus), threads_(threads), path_(path), strict_(strict) {}
    // With it, frames of one symbol and frames without any are read with
    // readAll too: a frame counts as read when its payload is among the
    // results, and any read result of a frame without a symbol is a false positive.
    // `photograph`: with readAllPhoto instead.
    void readAllEverywhere(bool on, bool photograph = false) {
        readAll_ = on;
        readAllPhoto_ = photograph;
    }

    // One result per job, in job order. `keep` (may be null) is called for
    // every frame with its result, one call at a time.
    using Keep = void (*)(const Frame&, const FrameResult&, void* context);
    std::vector<FrameResult> run(const std::vector<Job>& jobs, Keep keep = nullptr,
                                 void* context = nullptr) const;

private:
    const EvalCorpus& corpus_;  // borrowed; outlives the runner
    int threads_;
    bool readAll_ = false;
    bool readAllPhoto_ = false;
    ReadPath path_;
    bool strict_ = false;
};

}  // namespace vorlix_eval
