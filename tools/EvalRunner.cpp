// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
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

// What the photograph path reads from the frame as a colour image; an
// exception out of it is kept as the result's error.
std::vector<unsigned char> readPhoto(const Frame& frame, bool strict, std::string& error) {
    std::vector<unsigned char> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (unsigned char v : frame.pixels) rgb.insert(rgb.end(), {v, v, v});
    try {
        AztecCore::Image::RGBBuf image;
        image.fromWriteableBitmapRGB(rgb, frame.width, frame.height);
        AztecCore::Barcode::ImageProcessor processor;
        if (strict) processor.setVerification(AztecCore::Barcode::VerificationPolicy::Strict);
        std::string status;
        if (processor.readAztecPhoto(&image, status) == 2) return processor.getMessage();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return {};
}

FrameResult readFrame(const Frame& frame, ZELBarcodeReader::ZelBarcodeReader& reader, ReadPath path, bool strict) {
    FrameResult r;
    std::vector<unsigned char> got;
    const auto start = std::chrono::steady_clock::now();
    if (path == ReadPath::Photo) {
        got = readPhoto(frame, strict, r.error);
    } else {
        try {
            got = strict ? readStrict(frame, reader)
                         : reader.recognizeRawData(frame.pixels, frame.width, frame.height);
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

// readAll on a frame: every symbol counted, and the wrong and repeated reads.
FrameResult readAllOfFrame(const Frame& frame, bool photograph, bool strict,
                           ZELBarcodeReader::ZelBarcodeReader& reader) {
    using namespace ZELBarcodeReader;
    FrameResult r;
    ImageView v;
    v.data = frame.pixels.data();
    v.size = frame.pixels.size();
    v.width = frame.width;
    v.height = frame.height;
    v.rowStride = frame.width;
    std::vector<ReadResult> all;
    const auto start = std::chrono::steady_clock::now();
    try {
        ReadOptions options;
        options.verification = strict ? Verification::Strict : Verification::Standard;
        all = photograph ? reader.readAllPhoto(v, options) : reader.readAll(v, options);
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::string> expected = frame.payloads;
    if (expected.empty() && frame.hasAztec) expected.push_back(frame.payload);
    std::vector<int> times(expected.size());
    for (const ReadResult& got : all) {
        if (got.status != ReadStatus::Read) continue;
        const std::string bytes(got.bytes.begin(), got.bytes.end());
        // of the symbols with these bytes, the one nearest the result's corners
        double cx = 0, cy = 0;
        for (const Corner& c : got.corners) {
            cx += c.x / 4;
            cy += c.y / 4;
        }
        size_t match = expected.size();
        double nearest = 0;
        for (size_t k = 0; k < expected.size(); ++k) {
            if (bytes != expected[k]) continue;
            const double d = k < frame.symbolCentres.size() ? std::hypot(frame.symbolCentres[k].first - cx,
                                                                         frame.symbolCentres[k].second - cy)
                                                            : 0;
            if (match == expected.size() || d < nearest) {
                match = k;
                nearest = d;
            }
        }
        if (match < expected.size()) ++times[match];
        const bool known = match < expected.size();
        if (!known) {
            ++r.symbolsWrong;
            if (r.got.empty()) r.got = bytes;
        }
    }
    r.symbols = static_cast<int>(expected.size());
    for (int t : times) {
        r.symbolsRead += t > 0;
        r.symbolsTwice += t > 1;
    }
    if (!frame.hasAztec) r.outcome = r.symbolsWrong ? Outcome::FalsePositive : Outcome::Rejected;
    else if (r.symbolsWrong || r.symbolsTwice) r.outcome = Outcome::Wrong;
    else r.outcome = r.symbolsRead == r.symbols ? Outcome::Correct : Outcome::Missed;
    if (frame.payloads.empty()) r.symbols = r.symbolsRead = r.symbolsWrong = r.symbolsTwice = 0;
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
                FrameResult r = readAll_ || !frame.payloads.empty()
                                    ? readAllOfFrame(frame, frame.photograph || readAllPhoto_, strict_, *reader)
                                    : readFrame(frame, *reader, path_, strict_);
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
