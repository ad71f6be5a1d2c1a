// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "reader/ZelBarcodeReader.h"

namespace vorlix_eval {
namespace {

// The message read() gives under strict verification; a rune as its value
// in brackets, so that one read where no Aztec symbol is counts.
std::vector<unsigned char> readStrict(const Frame& frame, ZELBarcodeReader::ZelBarcodeReader& reader) {
    ZELBarcodeReader::ImageView view;
    view.data = frame.pixels.data();
    view.size = frame.pixels.size();
    view.width = frame.width;
    view.height = frame.height;
    view.rowStride = frame.width;
    const ZELBarcodeReader::ReadResult r = reader.read(view);
    if (r.status != ZELBarcodeReader::ReadStatus::Read) return {};
    if (r.kind != ZELBarcodeReader::SymbolKind::Rune) return r.bytes;
    const std::string rune = "[rune " + std::to_string(r.runeValue) + "]";
    return std::vector<unsigned char>(rune.begin(), rune.end());
}

FrameResult readFrame(const Frame& frame, ZELBarcodeReader::ZelBarcodeReader& reader, bool strict) {
    FrameResult r;
    std::vector<unsigned char> got;
    const auto start = std::chrono::steady_clock::now();
    try {
        got = strict ? readStrict(frame, reader) : reader.recognizeRawData(frame.pixels, frame.width, frame.height);
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    const auto stop = std::chrono::steady_clock::now();
    r.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
    r.got.assign(got.begin(), got.end());
    if (!frame.hasAztec) r.outcome = got.empty() ? Outcome::Rejected : Outcome::FalsePositive;
    else if (got.empty()) r.outcome = Outcome::Missed;
    else r.outcome = r.got == frame.payload ? Outcome::Correct : Outcome::Wrong;
    if (r.outcome == Outcome::Correct || r.outcome == Outcome::Rejected) r.got.clear();
    return r;
}

}  // namespace

std::vector<FrameResult> EvalRunner::run(const std::vector<Job>& jobs, Keep keep,
                                         void* context) const {
    std::vector<FrameResult> results(jobs.size());
    std::atomic<size_t> next{0};
    std::mutex keepLock;
    std::exception_ptr failure;
    auto work = [&]() {
        try {
            // readers hold no state; one per thread keeps the threads apart
            const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
            for (size_t i = next++; i < jobs.size(); i = next++) {
                const Frame frame = corpus_.makeFrame(jobs[i].category, jobs[i].index);
                FrameResult r = readFrame(frame, *reader, strict_);
                r.category = jobs[i].category;
                r.index = jobs[i].index;
                if (keep) {
                    std::lock_guard<std::mutex> lock(keepLock);
                    keep(frame, r, context);
                }
                results[i] = std::move(r);
            }
        } catch (...) {  // corpus or output failure: stop every thread, report once
            std::lock_guard<std::mutex> lock(keepLock);
            if (!failure) failure = std::current_exception();
            next = jobs.size();
        }
    };
    const int n = std::max(1, std::min<int>(threads_, static_cast<int>(jobs.size())));
    std::vector<std::thread> pool;
    try {
        for (int t = 1; t < n; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // fewer threads than asked for: the ones that started share the work
    }
    work();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return results;
}

}  // namespace vorlix_eval
