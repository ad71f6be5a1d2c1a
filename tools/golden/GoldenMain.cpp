// SPDX-License-Identifier: Apache-2.0
// vorlix-golden: the reading of a fixed set of frames, one line each, so that
// a change of structure or speed can be checked for changed results. Every
// line holds the result code, the length and FNV-1a hash of the message and
// the status text (newlines as \n):
//
//   eval  <seed> <category> <index>  <result> <length> <hash> <status>
//   rgb   <seed> <category> <index>  ...    (the colour camera path, R = G = B)
//   sweep <case number>              ...
//   photo <seed> <category> <index>  ...    (the photograph path, R = G = B)
//   desk  <case number>              ...    (the photograph path on desk photos)
//   chain <chain> <step> <seed> <category> <index>  <length> <hash>
//   shared <seed> <category> <index>  <length> <hash>
//   read <seed> <category> <index>  <the whole ReadResult of read()>
//   deskread <case number>         ...    (read() on the desk photos, gray)
//
// The frames: every frame of every vorlix-eval category at seeds 1 and 2
// (the first categories named below, so that later ones leave their lines
// alone; a line shows the position in that list, and categories the corpus
// gains later follow in its order), every fourth of the named ones again
// through the colour path, every case of the second-pass sweep, every ninth
// eval frame of seed 1 as a photograph and a few desk photographs with and
// without a symbol.
// Then the reader as an app uses it, so that whatever a reader keeps
// between calls shows up here: chains of eval frames of mixed sizes, with and
// without symbols and with refused frames between them, each chain through
// one reader; and frames read concurrently by one reader that every thread
// shares. Those lines hold the message alone (the reader gives no status),
// "refused" for a frame the reader rejected. Last, read() on every eval
// frame of seed 1 and on the desk photographs. Lines of the categories
// added after the first ones, and of read(), come after all the others, so
// that no earlier line moves. Usage:
//   vorlix-golden [--threads N] [--every N [--offset K]] [--costly-every N] [--part PART]...
//                 [--compare GOLDEN [--known DIFFERENCES]]
// Writes to standard output in a fixed order whatever the thread count;
// with --compare, checks the readings against the golden file instead and
// names every frame that differs (exit status 1). --costly-every N takes only
// every Nth frame of the categories drawn through a camera model or as large
// photographs, which cost most to make (the test suite's sample; the whole
// set through scripts/golden). --every N takes every Nth
// frame only, for builds that cannot afford all of them; --offset K starts
// that at the Kth (0 to N-1), so that N processes with the offsets 0 to N-1
// read the whole set between them (scripts/golden --shards N).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "tools/golden/GoldenCompare.h"
#include "tools/golden/ReadResultLine.h"
#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/roundtrip/SweepCases.h"
#include "tests/support/DeskPhoto.h"
#include "tools/EvalCorpus.h"

namespace {

using AztecCore::Barcode::ImageProcessor;

using ZELBarcodeReader::ZelBarcodeReader;

// One frame of a chain: an eval frame, or (category -1) a refused one.
struct ChainStep {
    int category = 0;        // position in the golden list
    int corpusCategory = 0;  // index into the corpus's categories
    int index = 0;
};

struct Job {
    std::string part;
    uint64_t seed = 0;
    int category = 0;        // index into the corpus's categories
    int goldenCategory = 0;  // position in the golden list, as the line shows it
    int index = 0;
    roundtrip::Case sweepCase;
    size_t number = 0;  // sweep and desk cases
    int chain = 0;
    std::vector<ChainStep> steps;  // chain
    ZelBarcodeReader* sharedReader = nullptr;  // shared
};

// Desk photographs: symbols read directly and through enlarged crops, and
// symbols of other kinds whose patterns pass for bullseyes.
struct DeskCase {
    int width, height;
    int symbology;  // 0 none, 1 Aztec, 2 QR, 3 Data Matrix
    const char* payload;
    int size;       // zint size option of an Aztec symbol
    double module, cx, cy, angle;
    uint32_t seed;
};

const DeskCase kDeskCases[] = {
    {1600, 1200, 1, "Photo pipeline 42", 0, 4.0, 420, 330, 0, 20241},
    {1600, 1200, 1, "Photo pipeline 42", 0, 2.0, 1180, 850, 0, 20242},
    {1600, 1200, 1, "small modules, compact symbol", 3, 1.6, 300, 900, 0, 20243},
    {2048, 1536, 1, "Full-range symbol in a larger photograph 0123456789", 7, 5.0, 1500, 400, 10, 20244},
    {2048, 1536, 1, "Full-range, enlarged", 6, 2.5, 500, 1100, 0, 20245},
    {1200, 900, 1, "turned by 30 degrees", 4, 2.2, 600, 450, 30, 20246},
    {1600, 1200, 0, "", 0, 0, 0, 0, 0, 556},
    {1600, 1200, 2, "https://example.org/qr", 0, 2, 700, 500, 0, 557},
    {1600, 1200, 3, "Data Matrix 12345", 0, 6, 700, 500, 0, 558},
    {1600, 1200, 3, "Data Matrix 12345", 0, 2.5, 700, 500, 0, 559},
};

uint64_t fnv1a(const std::vector<unsigned char>& bytes) { return vorlix_golden::fnv1a(bytes.data(), bytes.size()); }

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out.push_back(c);
    }
    return out;
}

std::string reading(int result, const std::string& status, const std::vector<unsigned char>& bytes) {
    char head[64];
    std::snprintf(head, sizeof head, "%d %zu %016llx ", result, bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    return head + escaped(status);
}

std::string readGray(const std::vector<unsigned char>& pixels, int width, int height) {
    ImageProcessor processor;
    AztecCore::Image::GrayBuf gray(pixels, width, height);
    std::string status;
    const int result = processor.readAztecCamera(&gray, status);
    return reading(result, status, processor.getMessage());
}

std::vector<unsigned char> grayToRgb(const std::vector<unsigned char>& pixels);

std::string readColour(const std::vector<unsigned char>& pixels, int width, int height) {
    const std::vector<unsigned char> rgb = grayToRgb(pixels);
    AztecCore::Image::RGBBuf image;
    image.fromWriteableBitmapRGB(rgb, width, height);
    ImageProcessor processor;
    std::string status;
    const int result = processor.readAztecCamera(&image, status);
    return reading(result, status, processor.getMessage());
}

std::string readPhoto(const std::vector<unsigned char>& rgb, int width, int height) {
    AztecCore::Image::RGBBuf image;
    image.fromWriteableBitmapRGB(rgb, width, height);
    ImageProcessor processor;
    std::string status;
    const int result = processor.readAztecPhoto(&image, status);
    return reading(result, status, processor.getMessage());
}

std::vector<unsigned char> grayToRgb(const std::vector<unsigned char>& pixels) {
    std::vector<unsigned char> rgb;
    rgb.reserve(pixels.size() * 3);
    for (unsigned char v : pixels) rgb.insert(rgb.end(), {v, v, v});
    return rgb;
}

vorlix_test::DeskPhoto makeDesk(const DeskCase& c) {
    vorlix_test::ModuleMatrix symbol;
    if (c.symbology == 1) symbol = vorlix_test::encodeAztec(c.payload, c.size);
    else if (c.symbology == 2) symbol = vorlix_test::encodeSymbology(vorlix_test::symbologyQr(), c.payload);
    else if (c.symbology == 3) symbol = vorlix_test::encodeSymbology(vorlix_test::symbologyDataMatrix(), c.payload);
    if (c.symbology != 0 && symbol.empty()) return {};
    return vorlix_test::makeDeskPhoto(c.width, c.height, c.symbology == 0 ? nullptr : &symbol, c.module, c.cx, c.cy,
                                      c.seed, c.angle);
}

std::string runDesk(const DeskCase& c) {
    const vorlix_test::DeskPhoto p = makeDesk(c);
    if (p.rgb.empty()) return "not encoded";
    return readPhoto(p.rgb, p.width, p.height);
}

std::string readWhole(const std::vector<unsigned char>& gray, int width, int height) {
    const ZELBarcodeReader::ImageView view{gray.data(), gray.size(), width, height, width};
    return vorlix_golden::readResultLine(ZelBarcodeReader::create()->read(view));
}

// The desk photograph as a camera's gray plane: the luma of its pixels.
std::string readDeskWhole(const DeskCase& c) {
    const vorlix_test::DeskPhoto p = makeDesk(c);
    if (p.rgb.empty()) return "not encoded";
    std::vector<unsigned char> gray(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < gray.size(); ++i)
        gray[i] = static_cast<unsigned char>(
            (2125 * p.rgb[3 * i] + 7154 * p.rgb[3 * i + 1] + 721 * p.rgb[3 * i + 2]) / 10000);
    return readWhole(gray, p.width, p.height);
}

std::string messageOnly(const std::vector<unsigned char>& bytes) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(fnv1a(bytes)));
    return line;
}

std::string readThrough(ZelBarcodeReader& reader, const vorlix_eval::Frame& f) {
    return messageOnly(reader.recognizeRawData(f.pixels, f.width, f.height));
}

// Every step of the chain through one reader, a line each.
std::string runChain(const Job& j) {
    const vorlix_eval::EvalCorpus corpus(j.seed);
    const std::shared_ptr<ZelBarcodeReader> reader = ZelBarcodeReader::create();
    std::string out;
    for (size_t s = 0; s < j.steps.size(); ++s) {
        const ChainStep& step = j.steps[s];
        std::string line = "chain " + std::to_string(j.chain) + " " + std::to_string(s) + " " +
                           std::to_string(j.seed) + " " + std::to_string(step.category) + " " +
                           std::to_string(step.index) + " ";
        if (step.category < 0) {
            // a frame one byte short of its size, then one of no size
            const std::vector<unsigned char> shortFrame(static_cast<size_t>(640) * 480 - 1, 90);
            try {
                reader->recognizeRawData(shortFrame, 640, 480);
                line += "read";
            } catch (const std::invalid_argument&) {
                line += "refused";
            }
            line += " " + messageOnly(reader->recognizeRawData(shortFrame, 0, 0));
        } else {
            line += readThrough(*reader, corpus.makeFrame(step.corpusCategory, step.index));
        }
        out += (s ? "\n" : "") + line;
    }
    return out;
}

std::string run(const Job& j) {
    try {
        if (j.part == "chain") return runChain(j);
        if (j.part == "shared") {
            const vorlix_eval::EvalCorpus corpus(j.seed);
            return readThrough(*j.sharedReader, corpus.makeFrame(j.category, j.index));
        }
        if (j.part == "desk") return runDesk(kDeskCases[j.number]);
        if (j.part == "deskread") return readDeskWhole(kDeskCases[j.number]);
        if (j.part == "sweep") {
            const roundtrip::Frame f = roundtrip::render(j.sweepCase);
            if (!f.encoded) return "not encoded";
            return readGray(f.pixels, f.width, f.height);
        }
        const vorlix_eval::EvalCorpus corpus(j.seed);
        const vorlix_eval::Frame f = corpus.makeFrame(j.category, j.index);
        if (j.part == "photo") return readPhoto(grayToRgb(f.pixels), f.width, f.height);
        if (j.part == "read") return readWhole(f.pixels, f.width, f.height);
        return j.part == "rgb" ? readColour(f.pixels, f.width, f.height) : readGray(f.pixels, f.width, f.height);
    } catch (const std::exception& e) {
        return std::string("exception ") + e.what();
    }
}

std::string label(const Job& j) {
    if (j.part == "sweep" || j.part == "desk" || j.part == "deskread") return j.part + " " + std::to_string(j.number);
    if (j.part == "chain") return "";  // each of its lines carries its own label
    return j.part + " " + std::to_string(j.seed) + " " + std::to_string(j.goldenCategory) + " " + std::to_string(j.index);
}

}  // namespace

namespace {

const char* const kUsage =
    "usage: vorlix-golden [--threads N] [--every N [--offset K]] [--costly-every N]\n"
    "                     [--part eval|rgb|sweep|photo|desk|chain|shared|read|deskread]...\n"
    "                     [--compare GOLDEN [--known DIFFERENCES]]\n";

bool knownPart(const std::string& p) {
    for (const char* k : {"eval", "rgb", "sweep", "photo", "desk", "chain", "shared", "read", "deskread"})
        if (p == k) return true;
    return false;
}

std::vector<std::string> fileLines(const std::string& path, bool& ok) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "vorlix-golden: cannot read " << path << "\n";
        ok = false;
        return lines;
    }
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    size_t every = 1, offset = 0, costlyEvery = 1;
    std::string compareWith, knownDifferences;
    std::vector<std::string> parts;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--threads") threads = std::max(1, std::atoi(v.c_str()));
        else if (a == "--every") every = static_cast<size_t>(std::max(1, std::atoi(v.c_str())));
        else if (a == "--offset") offset = static_cast<size_t>(std::max(0, std::atoi(v.c_str())));
        else if (a == "--costly-every") costlyEvery = static_cast<size_t>(std::max(1, std::atoi(v.c_str())));
        else if (a == "--compare") compareWith = v;
        else if (a == "--known") knownDifferences = v;
        else if (a == "--part" && knownPart(v)) parts.push_back(v);
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (argc % 2 == 0 || (!knownDifferences.empty() && compareWith.empty()) || offset >= every) {
        std::cerr << kUsage;
        return 2;
    }
    if (parts.empty()) parts = {"eval", "rgb", "sweep", "photo", "desk", "chain", "shared", "read", "deskread"};
    const auto wanted = [&](const char* p) { return std::find(parts.begin(), parts.end(), p) != parts.end(); };

    // The categories by name, as the golden file was first written: a category
    // added to the corpus later must not shift the indices of these lines.
    static const char* const goldenCategories[] = {
        "clean", "rotation", "mirrored", "perspective", "blur", "noise", "uneven lighting",
        "low contrast", "small modules", "jpeg", "damaged modules",
        "no symbol: noise", "no symbol: gradient", "no symbol: text clutter",
        "no symbol: bullseye decoy", "no symbol: QR Code", "no symbol: Data Matrix"};
    std::vector<int> categories;
    for (const char* name : goldenCategories) {
        const int c = vorlix_eval::EvalCorpus::findCategory(name);
        if (c < 0) {
            std::cerr << "vorlix-golden: the corpus has no category \"" << name << "\"\n";
            return 2;
        }
        categories.push_back(c);
    }
    // every later category, in the corpus's order, after the named ones
    std::vector<int> laterCategories;
    const int corpusCategories = static_cast<int>(vorlix_eval::EvalCorpus::categories().size());
    for (int c = 0; c < corpusCategories; ++c)
        if (std::find(categories.begin(), categories.end(), c) == categories.end()) laterCategories.push_back(c);
    constexpr int perCategory = 72;  // vorlix-eval's default: every symbol size twice
    std::vector<Job> jobs;
    // every `step`th frame from `first` of each category of `list`, the
    // lines numbering the categories from `firstGolden`
    const auto addFrames = [&](const char* part, uint64_t seed, const std::vector<int>& list, size_t firstGolden,
                               int first, int step, ZelBarcodeReader* shared = nullptr) {
        if (!wanted(part)) return;
        for (size_t g = 0; g < list.size(); ++g)
            for (int i = first; i < perCategory; i += step) {
                Job j;
                j.part = part;
                j.seed = seed;
                j.category = list[g];
                j.goldenCategory = static_cast<int>(firstGolden + g);
                j.index = i;
                j.sharedReader = shared;
                jobs.push_back(j);
            }
    };
    const auto addCases = [&](const char* part, size_t count) {
        if (!wanted(part)) return;
        for (size_t n = 0; n < count; ++n) {
            Job j;
            j.part = part;
            j.number = n;
            jobs.push_back(j);
        }
    };
    constexpr size_t deskCases = sizeof kDeskCases / sizeof kDeskCases[0];
    for (uint64_t seed : {1ull, 2ull}) addFrames("eval", seed, categories, 0, 0, 1);
    for (uint64_t seed : {1ull, 2ull}) addFrames("rgb", seed, categories, 0, 0, 4);
    if (wanted("sweep")) {
        const std::vector<roundtrip::Case> cases = roundtrip::allSweepCases();
        addCases("sweep", cases.size());
        for (size_t n = 0; n < cases.size(); ++n) jobs[jobs.size() - cases.size() + n].sweepCase = cases[n];
    }
    addFrames("photo", 1, categories, 0, 0, 9);
    addCases("desk", deskCases);
    if (wanted("chain")) {
        // each chain walks the categories from its own start, so that frame
        // sizes and kinds change from step to step; every sixth step refused
        constexpr int chains = 12, steps = 24;
        for (int c = 0; c < chains; ++c) {
            Job j;
            j.part = "chain";
            j.seed = 1;
            j.chain = c;
            for (int s = 0; s < steps; ++s) {
                ChainStep step;
                if (s % 6 == 5) step.category = -1;
                else {
                    step.category = (c + 7 * s) % static_cast<int>(categories.size());
                    step.corpusCategory = categories[static_cast<size_t>(step.category)];
                    step.index = (5 * c + 3 * s) % perCategory;
                }
                j.steps.push_back(step);
            }
            jobs.push_back(j);
        }
    }
    const std::shared_ptr<ZelBarcodeReader> sharedReader = ZelBarcodeReader::create();
    addFrames("shared", 2, categories, 0, 1, 3, sharedReader.get());

    // Lines added after the ones above: no earlier line moves.
    std::vector<int> allCategories = categories;
    allCategories.insert(allCategories.end(), laterCategories.begin(), laterCategories.end());
    for (uint64_t seed : {1ull, 2ull}) addFrames("eval", seed, laterCategories, categories.size(), 0, 1);
    addFrames("photo", 1, laterCategories, categories.size(), 0, 9);
    addFrames("read", 1, allCategories, 0, 0, 1);
    addCases("deskread", deskCases);
    // the frames that cost seconds each to draw and read
    static const char* const costlyCategories[] = {
        "several symbols: photographs", "page on a table, 30-60 deg of tilt", "bent page, 10-40 deg",
        "preview frame, 1.4-2.6 px off-centre", "dark-mode screen with moire and glare", "light on dark, 2-3 px",
        "cylinder 60-120 deg in perspective", "screen photo 4000x3000, 40-100 px"};
    std::set<std::string> skipped;  // labels a sample leaves out
    if (costlyEvery > 1) {
        std::vector<int> costly;
        for (const char* name : costlyCategories)
            if (vorlix_eval::EvalCorpus::findCategory(name) >= 0)
                costly.push_back(vorlix_eval::EvalCorpus::findCategory(name));
        std::vector<Job> sample;
        for (const Job& j : jobs) {
            const bool isCostly = !j.part.empty() && j.part != "chain" && j.part != "sweep" && j.part != "desk" &&
                                  j.part != "deskread" &&
                                  std::find(costly.begin(), costly.end(), j.category) != costly.end();
            if (!isCostly || static_cast<size_t>(j.index) % costlyEvery == 0) sample.push_back(j);
            else skipped.insert(label(j));
        }
        jobs.swap(sample);
    }
    if (every > 1) {
        std::vector<Job> sample;
        for (size_t i = offset; i < jobs.size(); i += every) sample.push_back(jobs[i]);
        jobs.swap(sample);
    }

    std::vector<std::string> lines(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) lines[i] = run(jobs[i]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    std::vector<std::string> out;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const std::string l = label(jobs[i]);
        std::string text = l + (l.empty() ? "" : " ") + lines[i];
        // a chain job writes one line per step
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    if (compareWith.empty()) {
        for (const std::string& l : out) std::cout << l << "\n";
        return 0;
    }
    bool ok = true;
    const std::vector<std::string> golden = fileLines(compareWith, ok);
    const std::vector<std::string> known =
        knownDifferences.empty() ? std::vector<std::string>{} : fileLines(knownDifferences, ok);
    if (!ok) return 2;
    const bool whole = every == 1 && parts.size() == 9;
    return vorlix_golden::compareWithGolden(out, golden, known, whole, skipped, std::cout) ? 0 : 1;
}
