// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/barcode/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"

namespace vorlix_eval {
namespace {

// What the photograph path reads from the frame as a colour image; an
// exception out of it is kept as the result's error.
std::vector<unsigned char> readPhoto(const Frame& frame, std::string& error) {
    std::vector<unsigned char> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (unsigned char v : frame.pixels) rgb.insert(rgb.end(), {v, v, v});
    try {
        AztecCore::Image::RGBBuf image;
        image.fromWriteableBitmapRGB(rgb, frame.width, frame.height);
        AztecCore::Barcode::ImageProcessor processor;
        std::string status;
        if (processor.readAztecPhoto(&image, status) == 2) return processor.getMessage();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return {};
}

FrameResult readFrame(const Frame& frame, ZELBarcodeReader::ZelBarcodeReader& reader, ReadPath path) {
    FrameResult r;
    std::vector<unsigned char> got;
    const auto start = std::chrono::steady_clock::now();
    if (path == ReadPath::Photo) {
        got = readPhoto(frame, r.error);
    } else {
        try {
            got = reader.recognizeRawData(frame.pixels, frame.width, frame.height);
        } catch (const std::exception& e) {
            r.error = e.what();
        }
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
                FrameResult r = readFrame(frame, *reader, path_);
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
