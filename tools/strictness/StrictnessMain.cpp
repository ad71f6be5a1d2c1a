// SPDX-License-Identifier: Apache-2.0
// vorlix-strictness: wrong reads of damaged symbols under the standard and
// the strict verification policy. libzint symbols of every kind and layer
// count with 2 .. 8 check codewords and at the default level, damaged in
// their data layers, are read as camera frames (ZelBarcodeReader::read)
// and as desk photographs (ImageProcessor::readAztecPhoto) under both
// policies; every message that is not the payload is a wrong read.
//
// Exit status: 0 when strict read nothing wrong, 1 otherwise, 2 for bad
// options.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tools/strictness/DamagedFrames.h"

namespace {

using namespace vorlix_strictness;
using vorlix_margin::TrueSymbol;

const char* const kUsage =
    "usage: vorlix-strictness [--camera N] [--photo N] [--threads N] [--seed N] [--cases FILE]\n"
    "  --camera N   camera frames in all (default 80000)\n"
    "  --photo N    desk photographs in all (default 20000)\n"
    "  --threads N  threads (default 6)\n"
    "  --seed N     seed of payloads, damage and rendering (default 1)\n"
    "  --cases FILE every wrong read, with its symbol and damage\n"
    "  --first N    start at frame N (camera frames first, then photographs):\n"
    "               the photographs of a run alone, or one frame of its cases\n"
    "  --last N     stop before frame N\n";

constexpr int kLevels = 8;  // 2 .. 8 check codewords, then the default level
// the rows: the default level split where the strict rule may not give up a read
constexpr int kRows = kLevels + 1;
const char* const kRowNames[kRows] = {"C=2", "C=3", "C=4", "C=5", "C=6", "C=7", "C=8", "def,C<9", "def,C>=9"};
// Levels 0 to 6 keep their own row; only the default level (7) is split by its real count of check
// codewords. Level 3 with 5 checks stays in row 3, while the default level gives row 7 with 8
// checks and row 8 with 12. kRowNames has to keep this order.
int rowOf(int level, int checkCodewords) { return level < kLevels - 1 || checkCodewords < 9 ? level : kLevels; }
const vorlix_margin::Family kFamilies[] = {vorlix_margin::Family::RandomText, vorlix_margin::Family::PeriodicText,
                                           vorlix_margin::Family::PeriodicDigits,
                                           vorlix_margin::Family::PeriodicBytes};

// The values index both kPathNames and the first dimension of the tallies, so they must stay 0 and
// 1 and match kPaths.
enum Path { Camera, Photo };
constexpr int kPaths = 2;
const char* const kPathNames[kPaths] = {"camera", "photo"};

// Right and wrong need not add up to frames, since a frame without a read counts in frames alone.
// A frame that standard reads right and strict reads wrong counts in both strictWrong and lost.
struct Tally {
    long long frames = 0, standardRight = 0, standardWrong = 0, strictRight = 0, strictWrong = 0;
    long long lost = 0;      // standard right, strict not
    long long gained = 0;    // strict right, standard not (a later pass after a refusal)
    long long lostHighC = 0;  // lost with C >= 9
    void add(const Tally& o) {
        frames += o.frames;
        standardRight += o.standardRight;
        standardWrong += o.standardWrong;
        strictRight += o.strictRight;
        strictWrong += o.strictWrong;
        lost += o.lost;
        gained += o.gained;
        lostHighC += o.lostHighC;
    }
};

enum class Read { Right, Wrong, None };

// The whole byte sequence is compared, zero bytes included, so one differing byte already makes
// the read Wrong.
Read judge(bool read, const std::vector<unsigned char>& bytes, const std::string& payload) {
    if (!read) return Read::None;
    return std::string(bytes.begin(), bytes.end()) == payload ? Read::Right : Read::Wrong;
}

Read readCamera(const GrayFrame& f, const std::string& payload, ZELBarcodeReader::Verification v,
                int* corrected = nullptr) {
    // The view takes a bare pointer into f.pixels, so the frame has to outlive the read. The rows
    // lie without padding, hence a stride equal to the width.
    ZELBarcodeReader::ImageView view;
    view.data = f.pixels.data();
    view.size = f.pixels.size();
    view.width = f.width;
    view.height = f.height;
    view.rowStride = f.width;
    ZELBarcodeReader::ReadOptions options;
    options.verification = v;
    const ZELBarcodeReader::ReadResult r = ZELBarcodeReader::ZelBarcodeReader::create()->read(view, options);
    if (corrected) *corrected = r.correctedCodewords;
    return judge(r.status == ZELBarcodeReader::ReadStatus::Read, r.bytes, payload);
}

// Each call builds its own ImageProcessor, so the strict read starts with nothing left over from
// the standard one. The policy must be set before readAztecPhoto runs, and any return code but 2
// counts as no read.
Read readPhoto(const ColourFrame& f, const std::string& payload, AztecCore::Barcode::VerificationPolicy v) {
    AztecCore::Image::RGBBuf rgb;
    rgb.fromWriteableBitmapRGB(f.rgb, f.width, f.height);
    AztecCore::Barcode::ImageProcessor processor;
    processor.setVerification(v);
    std::string status;
    const int code = processor.readAztecPhoto(&rgb, status);
    return judge(code == 2, processor.getMessage(), payload);
}

// Accepts a decimal number only if it fills the whole argument: "12x" fails because end stops at
// the x, and an empty string because end never moves. strtoll clamps on overflow, so the range
// check rejects such values too. v is overwritten even on failure.
bool number(const char* s, long long lo, long long hi, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s, &end, 10);
    return end != s && *end == 0 && v >= lo && v <= hi;
}

// Each thread gets its own copy of work. The lambdas passed here capture by reference, so the
// copies still share the counters and results in main. The joins make those results ready to read
// once this returns.
template <class Work>
void runThreads(int n, Work& work) {
    std::vector<std::thread> pool;
    for (int t = 0; t < n; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
}

struct Item {
    bool compact;
    int layers;
    int level;
};

void printRow(const char* path, const char* level, const Tally& t) {
    const auto per = [](long long n, long long d) { return d > 0 ? static_cast<double>(n) / d : 0.0; };
    std::printf("%-7s %-8s %8lld %9lld %9lld %10.2e %9lld %9lld %10.2e %7lld %7lld\n", path, level, t.frames,
                t.standardRight, t.standardWrong, per(t.standardWrong, t.frames), t.strictRight, t.strictWrong,
                per(t.strictWrong, t.frames), t.lost, t.gained);
}

}  // namespace

int main(int argc, char** argv) {
    // last = -1 stands for no upper limit; the option parser takes nothing below 0, so it can't be
    // entered. With the default camera count, --first 80000 runs the photographs alone.
    long long cameraFrames = 80000, photoFrames = 20000, threads = 6, seed = 1, first = 0, last = -1;
    std::string casesFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cases" && i + 1 < argc) {
            casesFile = argv[++i];
            continue;
        }
        long long* target = a == "--camera"  ? &cameraFrames
                            : a == "--photo" ? &photoFrames
                            : a == "--threads" ? &threads
                            : a == "--seed"    ? &seed
                            : a == "--first"   ? &first
                            : a == "--last"    ? &last
                                               : nullptr;
        const long long least = target == &threads ? 1 : 0;
        const long long most = target == &threads ? 64 : 100000000LL;
        // The order of the tests matters: argv[++i] is touched only once a following argument is
        // known to exist. A --cases without a file name also ends here, because it matches no
        // target.
        if (!target || i + 1 >= argc || !number(argv[++i], least, most, *target)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Opened before any symbol is made, so a path that can't be written ends the run at once. Mode
    // "w" empties an existing file.
    std::FILE* cases = casesFile.empty() ? nullptr : std::fopen(casesFile.c_str(), "w");
    if (!casesFile.empty() && !cases) {
        std::fprintf(stderr, "vorlix-strictness: cannot write %s\n", casesFile.c_str());
        return 2;
    }

    // 8 levels times 4 compact and 32 full-range layer counts give 288 items.
    std::vector<Item> items;
    for (int level = 0; level < kLevels; ++level) {
        for (int l = 1; l <= 4; ++l) items.push_back({true, l, level});
        for (int l = 1; l <= 32; ++l) items.push_back({false, l, level});
    }
    // One slot per item, allocated up front. The shared counter hands each index to a single
    // thread, which writes only to that slot, so no lock is needed.
    std::vector<std::vector<TrueSymbol>> symbols(items.size());
    std::atomic<size_t> next{0};
    auto make = [&] {
        for (size_t i = next++; i < items.size(); i = next++) {
            const Item& it = items[i];
            AztecCore::Barcode::BarCode shape;
            shape.subtype = it.compact ? AztecCore::Barcode::AztecCompact : AztecCore::Barcode::AztecFullrange;
            shape.setL(it.layers);
            // Levels 0 to 6 ask for 2 to 8 check codewords, e.g. level 3 for 5. Level 7 derives
            // the count from C_w(), which is why subtype and layers are set on shape first.
            const int k = it.level < 7 ? 2 + it.level : vorlix_margin::defaultCheckCodewords(shape.C_w());
            for (auto f : kFamilies) {
                TrueSymbol s;
                // The seed depends on the item index and not on the thread, so the thread count
                // doesn't change the symbols. A family that makeSymbol turns down is left out, so
                // a slot may hold fewer than four symbols.
                if (vorlix_margin::makeSymbol(it.compact, it.layers, k, f, static_cast<uint64_t>(seed) * 7919u + i, s))
                    symbols[i].push_back(std::move(s));
            }
        }
    };
    runThreads(static_cast<int>(threads), make);
    // Every symbol zint makes, the small ones more often: their frames cost
    // less, and their short codewords are where a wrong decode is likeliest.
    std::vector<size_t> usable;
    for (size_t i = 0; i < items.size(); ++i) {
        if (symbols[i].empty()) continue;
        const int size = static_cast<int>(symbols[i].front().grid.size());
        // A grid 15 modules wide gets 10000 / 225 = 44 entries, one of 50 modules gets 4, and from
        // 71 modules up it is a single entry.
        for (int copies = std::max(1, 10000 / (size * size)); copies > 0; --copies) usable.push_back(i);
    }
    if (usable.empty()) {
        std::fputs("vorlix-strictness: zint made no symbol\n", stderr);
        return 2;
    }

    std::mutex lock;
    Tally tallies[kPaths][kRows];
    std::atomic<long long> frameIndex{first};
    const long long total = last >= 0 ? std::min(last, cameraFrames + photoFrames) : cameraFrames + photoFrames;
    auto work = [&] {
        Tally local[kPaths][kRows];
        for (long long f = frameIndex++; f < total; f = frameIndex++) {
            const Path path = f < cameraFrames ? Camera : Photo;
            // Photographs are numbered from 0 again: with 80000 camera frames, frame 80005 is
            // photograph 5. Repeating a single case therefore needs the same --camera and --seed
            // as the run that reported it.
            const long long n = path == Camera ? f : f - cameraFrames;
            // a stride through the items, so that any prefix of the frames covers them all
            const size_t item = usable[static_cast<size_t>((n * 7919) % static_cast<long long>(usable.size()))];
            const auto& family = symbols[item];
            // The quotient counts full passes through usable, and each pass moves on to the item's
            // next symbol. With 1000 entries, n = 2500 is in pass 2 and takes the third symbol, or
            // the first again if the item has only two.
            const TrueSymbol& s = family[static_cast<size_t>(n / static_cast<long long>(usable.size())) % family.size()];
            // Seeded from the run's seed and the frame number alone, so a frame comes out the same
            // on any thread and when run by itself. Damage is drawn before the rendering from the
            // same generator; swapping the two would change every frame.
            std::mt19937_64 rng(static_cast<uint64_t>(seed) * 1000003u + static_cast<uint64_t>(f));
            const Damage damage = drawDamage(s, rng);
            const vorlix_test::ModuleMatrix m = damagedMatrix(s, damage);
            Read standard = Read::None, strict = Read::None;
            // Stays -1 for photographs, as readPhoto reports no count.
            int corrected = -1;  // by the standard camera read
            try {
                if (path == Camera) {
                    const GrayFrame frame = cameraFrame(m, rng);
                    standard = readCamera(frame, s.payload, ZELBarcodeReader::Verification::Standard, &corrected);
                    strict = readCamera(frame, s.payload, ZELBarcodeReader::Verification::Strict);
                } else {
                    const ColourFrame frame = photoFrame(m, rng);
                    standard = readPhoto(frame, s.payload, AztecCore::Barcode::VerificationPolicy::Standard);
                    strict = readPhoto(frame, s.payload, AztecCore::Barcode::VerificationPolicy::Strict);
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the whole process. The frame is
                // reported and skipped before ++t.frames, so it enters no tally, even if the
                // standard read had already succeeded.
                std::lock_guard<std::mutex> g(lock);
                std::fprintf(stderr, "frame %lld: %s\n", f, e.what());
                continue;
            }
            Tally& t = local[path][rowOf(items[item].level, s.record.K())];
            ++t.frames;
            t.standardRight += standard == Read::Right;
            t.standardWrong += standard == Read::Wrong;
            t.strictRight += strict == Read::Right;
            t.strictWrong += strict == Read::Wrong;
            // Lost covers both a strict refusal and a strict wrong read.
            t.lost += standard == Read::Right && strict != Read::Right;
            t.gained += strict == Read::Right && standard != Read::Right;
            t.lostHighC += standard == Read::Right && strict != Read::Right && s.record.K() >= 9;
            const bool lostHigh = standard == Read::Right && strict != Read::Right && s.record.K() >= 9;
            // Losses with fewer than 9 check codewords are tallied but not written out. In the
            // label a wrong strict read takes precedence over a loss. Lines appear in the order
            // the threads finish, not by frame number.
            if (cases && (standard == Read::Wrong || strict == Read::Wrong || lostHigh)) {
                std::lock_guard<std::mutex> g(lock);
                std::fprintf(cases,
                             "%s frame %lld %s %s L=%d C=%d corrected=%d family=\"%s\" payload=\"%s\" flips=\"%s\"\n",
                             kPathNames[path], f,
                             strict == Read::Wrong ? "strict-wrong" : lostHigh ? "lost" : "standard-wrong",
                             items[item].compact ? "compact" : "full-range", items[item].layers, s.record.K(),
                             corrected, s.family.c_str(), s.payload.c_str(), damage.describe().c_str());
                // Flushed line by line, so an interrupted run keeps the cases found so far.
                std::fflush(cases);
            }
        }
        // Threads count into their own local tallies and take the lock for the totals just once,
        // at the end.
        std::lock_guard<std::mutex> g(lock);
        for (int p = 0; p < kPaths; ++p)
            for (int l = 0; l < kRows; ++l) tallies[p][l].add(local[p][l]);
    };
    runThreads(static_cast<int>(threads), work);
    if (cases) std::fclose(cases);

    std::printf("%-7s %-8s %8s %9s %9s %10s %9s %9s %10s %7s %7s\n", "path", "checks", "frames", "std right",
                "std wrong", "wrong/fr", "str right", "str wrong", "wrong/fr", "lost", "gained");
    Tally all;
    long long lostHighC = 0;
    for (int p = 0; p < kPaths; ++p) {
        Tally sum;
        for (int l = 0; l < kRows; ++l) {
            printRow(kPathNames[p], kRowNames[l], tallies[p][l]);
            sum.add(tallies[p][l]);
        }
        printRow(kPathNames[p], "all", sum);
        all.add(sum);
        lostHighC += sum.lostHighC;
    }
    // The bound is the rule of three: (1 - p)^N = 0.05 gives p of about 3/N, e.g. 3.00e-05 for
    // 100000 frames. It holds only when strict wrong is 0, though it is printed for any count.
    std::printf("\nframes %lld; strict wrong %lld (0 in N frames: below 3/N = %.2e at 95 %%); standard wrong %lld\n",
                all.frames, all.strictWrong, all.frames > 0 ? 3.0 / all.frames : 0.0, all.standardWrong);
    std::printf("right reads strict gives up: %lld, of them with C >= 9: %lld; strict reads standard misses: %lld\n",
                all.lost, lostHighC, all.gained);
    return all.strictWrong == 0 ? 0 : 1;
}
