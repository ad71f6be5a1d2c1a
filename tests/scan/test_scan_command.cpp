// SPDX-License-Identifier: Apache-2.0
// vorlix-scan end to end: libzint encodes, the frame goes to the command as
// an image on standard input (or in files), and every output form must give
// what the reader's result holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DeskPhoto.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/SymbolSheet.h"
#include "tests/support/ZintSymbol.h"
#include "tools/ScanCommand.h"
#include "tools/annotate/PngWrite.h"

namespace {

using namespace vorlix_test;
using VorlixScan::ScanCommand;

// Feeds rendered Aztec symbols to ScanCommand::run inside the test process and compares exit code,
// output and error text with what was encoded. A symbol becomes a module matrix, then pixels, then
// the bytes of a PGM or PPM image, which scan() passes as standard input under the name "-". Other
// tests write the images to a temporary directory and pass paths, which brings in order, failures
// and messages per file. Each scan() call has its own streams, so one image can be run through
// several output forms and the results compared.
std::string pgm(const std::vector<uint8_t>& gray, int width, int height) {
    std::string out = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    return out + std::string(gray.begin(), gray.end());
}

// The header announces width * height pixels of three bytes each, so rgb must hold exactly width *
// height * 3 bytes in R, G, B order.
std::string ppm(const std::vector<unsigned char>& rgb, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    return out + std::string(rgb.begin(), rgb.end());
}

// A camera frame of the symbol, as a PGM file's bytes.
std::string frameOf(const AztecOptions& a) {
    const ModuleMatrix m = encodeAztecWith(a);
    // A symbol that could not be encoded gives an empty string instead of a blank image, so a
    // caller can tell the two apart.
    if (m.empty()) return "";
    RenderOptions o;
    o.width = 320;
    o.height = 240;
    o.moduleSize = 5;
    // The offsets move the symbol off the middle of the frame: its centre lands at (160 + 11, 120
    // - 7) = (171, 113).
    o.offsetX = 11;
    o.offsetY = -7;
    return pgm(renderFrame(m, o), o.width, o.height);
}

struct Outcome {
    // No test here expects -1, so an Outcome that run() never filled in cannot pass for a result.
    int code = -1;
    std::string out, err;
};

// The streams are strings and not a terminal, so the progress line is switched on by the argument
// alone.
Outcome scan(const std::vector<std::string>& args, const std::string& input = "", bool progress = false) {
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome r;
    r.code = ScanCommand::run(args, in, out, err, progress);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(ScanCommand, EveryFormGivesTheReadResult) {
    struct Case {
        const char* name;
        AztecOptions symbol;
        std::string text;        // the default form's text, UTF-8
        std::string raw;         // --raw, the message bytes
        std::string identifier;  // --json
    };
    // Sets the segments only; a case that needs a flag, an ECI or a structured-append header
    // changes the returned options afterwards.
    auto with = [](std::vector<ZintSegment> segments) {
        AztecOptions a;
        a.segments = std::move(segments);
        return a;
    };
    std::vector<Case> cases;
    cases.push_back({"plain", with({{0, "Hello scanner"}}), "Hello scanner", "Hello scanner", "]z0"});
    // bytes without a designator are ISO 8859-1
    cases.push_back({"latin-1", with({{0, "Gr\xfc\xdf"}}), "Gr\xc3\xbc\xc3\x9f", "Gr\xfc\xdf", "]z0"});
    // ECI 7 is ISO 8859-5. The text goes in and comes out as UTF-8, two bytes a letter, while the
    // symbol carries one: the first letter is D0 9F in the text and BF in the raw message, so 12
    // bytes stand against 6.
    AztecOptions cyrillic = with({{7, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"}});
    cyrillic.unicode = true;
    cases.push_back({"ECI 7", cyrillic, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                     "\xbf\xe0\xd8\xd2\xd5\xe2", "]z3"});
    // One part of two on its own is still reported as read. Its id and index show up in the JSON
    // fields and not in the text or the raw bytes.
    AztecOptions part = with({{0, "part one"}});
    part.structIndex = 1;
    part.structCount = 2;
    part.structId = "TKT42";
    cases.push_back({"structured append", part, "part one", "part one", "]z6"});
    // The flag changes neither text nor identifier, which stay as in the plain case; only the JSON
    // field readerInit tells the two apart.
    AztecOptions init = with({{0, "INIT 42"}});
    init.readerInit = true;
    cases.push_back({"reader init", init, "INIT 42", "INIT 42", "]z0"});
    // A rune has no segments, just a number, which is printed in decimal in both the text and the
    // raw form.
    AztecOptions rune;
    rune.runeValue = 200;
    cases.push_back({"rune", rune, "200", "200", "]zC"});
    // The square brackets only mark the application identifiers for zint and are not part of the
    // message. No separator appears either, because 01 has a fixed length of 14 digits and 10
    // comes last.
    AztecOptions gs1 = with({{0, "[01]09501101530003[10]AB12"}});
    gs1.gs1 = true;
    cases.push_back({"GS1", gs1, "010950110153000310AB12", "010950110153000310AB12", "]z1"});

    for (const Case& c : cases) {
        const std::string frame = frameOf(c.symbol);
        ASSERT_FALSE(frame.empty()) << c.name;
        Outcome r = scan({"-"}, frame);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "AZTEC:" + c.text + "\n") << c.name;
        // -q leaves out the "AZTEC:" prefix but keeps the line end.
        r = scan({"-q", "-"}, frame);
        EXPECT_EQ(r.out, c.text + "\n") << c.name;
        r = scan({"--raw", "-"}, frame);
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_EQ(r.out, c.raw + "\n") << c.name;
        r = scan({"--json", "-"}, frame);
        EXPECT_EQ(r.code, 0) << c.name;
        const nlohmann::json all = nlohmann::json::parse(r.out);
        // This has to stop the test, since all[0] on a constant JSON array that is empty would be
        // undefined behaviour.
        ASSERT_TRUE(all.is_array() && all.size() == 1) << r.out;
        const nlohmann::json& j = all[0];
        EXPECT_EQ(j["status"], "read") << c.name;
        EXPECT_EQ(j["identifier"], c.identifier) << c.name;
        // A negative runeValue marks an ordinary symbol. For a rune the JSON text is not compared,
        // only its identifier and flags.
        if (c.symbol.runeValue < 0) {
            EXPECT_EQ(j["text"], c.text) << c.name;
        }
        EXPECT_EQ(j["readerInit"], c.symbol.readerInit) << c.name;
        EXPECT_EQ(j["gs1"], c.symbol.gs1) << c.name;
        if (c.symbol.structCount > 0) {
            EXPECT_EQ(j["structuredAppend"]["id"], c.symbol.structId) << c.name;
            EXPECT_EQ(j["structuredAppend"]["index"], c.symbol.structIndex) << c.name;
        }
    }
}

TEST(ScanCommand, PhotographsInEveryForm) {
    const std::string payload = "photo corner";
    const ModuleMatrix m = encodeAztec(payload, 3);
    // The seed is fixed and printed with failures, so the same desk can be drawn again.
    const uint32_t seed = 31;
    // The symbol's centre at (760, 180) puts it in the upper right of the 960 x 720 picture, well
    // away from the middle.
    const DeskPhoto p = makeDeskPhoto(960, 720, &m, 5, 760, 180, seed);
    const std::string image = ppm(p.rgb, p.width, p.height);
    Outcome r = scan({"--photo", "-"}, image);
    EXPECT_EQ(r.code, 0) << "SEED=" << seed << " " << r.err;
    EXPECT_EQ(r.out, "AZTEC:" + payload + "\n") << "SEED=" << seed;
    r = scan({"--photo", "--json", "-"}, image);
    EXPECT_EQ(r.code, 0) << "SEED=" << seed;
    const nlohmann::json all = nlohmann::json::parse(r.out);
    ASSERT_TRUE(all.is_array() && all.size() == 1) << r.out;
    const nlohmann::json& j = all[0];
    EXPECT_EQ(j["text"], payload);
    EXPECT_EQ(j["file"], "-");
}

TEST(ScanCommand, FilesKeepTheirOrderAndTheirOwnOutcome) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("vorlix-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its path is handed to a scan.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    std::vector<std::string> files, expected;
    for (int k = 0; k < 6; ++k) {
        AztecOptions a;
        a.segments = {{0, "file " + std::to_string(k)}};
        files.push_back(write("f" + std::to_string(k) + ".pgm", frameOf(a)));
        // A result from a named file carries its path in front, unlike one from standard input.
        expected.push_back(files.back() + ": AZTEC:file " + std::to_string(k) + "\n");
    }
    // A valid image of one even grey: it opens and parses but holds no symbol, which must be told
    // apart from an input that fails.
    const std::string blank = write("blank.pgm", pgm(std::vector<uint8_t>(320 * 240, 200), 320, 240));
    const std::string missing = (dir / "missing.pgm").string();

    std::vector<std::string> args = {"-j", "3"};
    // Passing the files backwards separates argument order from name order: the output has to run
    // from f5 down to f0, with -j 3 as well.
    args.insert(args.end(), files.rbegin(), files.rend());
    Outcome r = scan(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string wanted;
    for (auto e = expected.rbegin(); e != expected.rend(); ++e) wanted += *e;
    EXPECT_EQ(r.out, wanted);
    EXPECT_EQ(r.err, "");

    // something read: 0; nothing read: 4; an input that fails: 1, the rest still read
    r = scan({blank, files[0]});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected[0]);
    EXPECT_EQ(r.err, "vorlix-scan: " + blank + ": no readable symbol\n");
    EXPECT_EQ(scan({blank}).code, 4);
    // The good file stands between two bad inputs. It must still be printed, the two messages must
    // keep argument order, and the exit code is 1 although something was read.
    r = scan({"-j", "2", missing, files[1], dir.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, expected[1]);
    EXPECT_EQ(r.err, "vorlix-scan: " + missing + ": cannot open: No such file or directory\n" + "vorlix-scan: " +
                         dir.string() + ": is a directory (-r reads the files in it)\n");
    // a file that cannot be opened says why (root opens any file)
    if (::geteuid() != 0) {
        const std::string locked = write("locked.pgm", "P5\n1 1\n255\n\x80");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        r = scan({locked});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "vorlix-scan: " + locked + ": cannot open: Permission denied\n");
        // Removed before the -r run below, which would otherwise come across a file it cannot
        // open.
        std::filesystem::remove(locked);
    }
    // -r: the directory's images in path order, each named
    r = scan({"-r", "-q", dir.string()});
    EXPECT_EQ(r.code, 0);
    std::string texts;
    for (int k = 0; k < 6; ++k) texts += "file " + std::to_string(k) + "\n";
    EXPECT_EQ(r.out, texts);
    // the progress line, cleared before every message and at the end
    r = scan({"-q", files[0], files[1], files[2], files[3], files[4], files[5], files[0], blank}, "", true);
    EXPECT_NE(r.err.find("vorlix-scan: 7/8 files\r\033[Kvorlix-scan: " + blank + ": no readable symbol\n"),
              std::string::npos)
        << r.err;
    // The clearing sequence is four characters: carriage return, escape, "[" and "K".
    EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\033[K");
    std::filesystem::remove_all(dir);
}

// The PNG files zint writes by default (no quiet zone, 2 px modules) and at
// a larger scale and margin: a reader-initialisation symbol and a rune give
// their content in every form, --photo included.
TEST(ScanCommand, ZintsOwnPngFilesOfReaderInitialisationAndRunes) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("vorlix-scan-zint-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    AztecOptions init;
    init.readerInit = true;
    init.segments = {{0, "Hello init"}};
    AztecOptions rune;
    rune.runeValue = 25;
    struct Drawing {
        float scale;
        int whitespace;
    };
    for (const Drawing d : {Drawing{1, 0}, Drawing{3, 0}, Drawing{2, 2}}) {
        // The scale is cut to a whole number for the file name, which keeps names distinct only
        // while the scales are whole: here 1-0, 3-0 and 2-2.
        const std::string suffix = std::to_string(static_cast<int>(d.scale)) + "-" + std::to_string(d.whitespace);
        const std::string initFile = (dir / ("init-" + suffix + ".png")).string();
        const std::string runeFile = (dir / ("rune-" + suffix + ".png")).string();
        std::string error;
        ASSERT_TRUE(writeZintPng(init, initFile, d.scale, d.whitespace, &error)) << error;
        ASSERT_TRUE(writeZintPng(rune, runeFile, d.scale, d.whitespace, &error)) << error;
        const std::string both = initFile + ": AZTEC:Hello init\n" + runeFile + ": AZTEC:25\n";
        for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"--standard"}, {"--photo"}}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {initFile, runeFile});
            Outcome r = scan(args);
            EXPECT_EQ(r.code, 0) << suffix << ": " << r.err;
            EXPECT_EQ(r.out, both) << suffix;
            // The output form goes in front and the mode stays behind it. The JSON run below
            // overwrites this same first element, so --raw and --json are never given together.
            args.insert(args.begin(), "--raw");
            r = scan(args);
            EXPECT_EQ(r.out, "Hello init\n25\n") << suffix;
            args.front() = "--json";
            r = scan(args);
            EXPECT_EQ(r.code, 0) << suffix << ": " << r.err;
            std::istringstream lines(r.out);
            std::string line;
            std::vector<nlohmann::json> objects;
            // Each line of output is an array of its own; flattening them gives one list in
            // argument order, the initialisation symbol first and the rune second.
            while (std::getline(lines, line))
                for (const nlohmann::json& j : nlohmann::json::parse(line)) objects.push_back(j);
            ASSERT_EQ(objects.size(), 2u) << r.out;
            EXPECT_EQ(objects[0]["status"], "read") << suffix;
            EXPECT_EQ(objects[0]["readerInit"], true) << suffix;
            EXPECT_EQ(objects[0]["text"], "Hello init") << suffix;
            // 10 and 7 make 17, the number of 6-bit codewords in the 104 bits of a one-layer
            // compact symbol. The initialisation flag is the top bit of the length field; counted
            // as length it would give 42 instead of 10.
            EXPECT_EQ(objects[0]["dataCodewords"], 10) << suffix;
            EXPECT_EQ(objects[0]["checkCodewords"], 7) << suffix;
            EXPECT_EQ(objects[1]["status"], "read") << suffix;
            EXPECT_EQ(objects[1]["kind"], "rune") << suffix;
            EXPECT_EQ(objects[1]["runeValue"], 25) << suffix;
            EXPECT_EQ(objects[1]["identifier"], "]zC") << suffix;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Three symbols side by side, and structured-append parts laid out together.
std::string sheetOf(const std::vector<std::string>& payloads, std::vector<ModuleMatrix> matrices = {}) {
    std::vector<PlacedSymbol> placed;
    for (size_t k = 0; k < payloads.size(); ++k) {
        PlacedSymbol p;
        // A ready matrix takes precedence; a payload is encoded only where none was given for its
        // position.
        p.matrix = k < matrices.size() ? matrices[k] : encodeAztec(payloads[k]);
        p.payload = payloads[k];
        p.moduleSize = 5;
        // Centres lie 220 pixels apart: three symbols sit at x = 130, 350 and 570 in an image 780
        // wide.
        p.centreX = 130 + 220.0 * static_cast<double>(k);
        p.centreY = 200;
        placed.push_back(p);
    }
    const SymbolSheet sheet = renderSheet(120 + 220 * static_cast<int>(payloads.size()), 400, placed);
    return pgm(sheet.pixels, sheet.width, sheet.height);
}

TEST(ScanCommand, EverySymbolOfAnImageALineEachAndJsonAnArray) {
    const std::string image = sheetOf({"left ticket", "middle ticket", "right ticket"});
    Outcome r = scan({"-"}, image);
    EXPECT_EQ(r.code, ScanCommand::kExitDecoded) << r.err;
    for (const char* t : {"AZTEC:left ticket\n", "AZTEC:middle ticket\n", "AZTEC:right ticket\n"})
        EXPECT_NE(r.out.find(t), std::string::npos) << r.out;
    // The searches above accept any order and would miss a repeat; three line ends in all rule a
    // repeat out.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;  // each once
    r = scan({"--json", "-"}, image);
    const nlohmann::json all = nlohmann::json::parse(r.out);
    ASSERT_TRUE(all.is_array());
    EXPECT_EQ(all.size(), 3u) << r.out;
    // The image centre is at x = 390, so the middle symbol is 40 pixels away, the right one 180
    // and the left one 260.
    EXPECT_EQ(all[0]["text"], "middle ticket");  // nearest the centre first
}

TEST(ScanCommand, StructuredAppendPartsInOneImageAreJoined) {
    std::vector<ModuleMatrix> parts;
    for (int k = 1; k <= 2; ++k) {
        AztecOptions a;
        a.segments = {{0, k == 1 ? "first half, " : "second half"}};
        // Indexes count from 1, and both parts share the id and the count that tie them together.
        a.structIndex = k;
        a.structCount = 2;
        a.structId = "LOT7";
        parts.push_back(encodeAztecWith(a));
        ASSERT_FALSE(parts.back().empty());
    }
    // The empty payloads only tell sheetOf how many symbols to place; the pictures come from the
    // matrices.
    const Outcome r = scan({"-"}, sheetOf({"", ""}, parts));
    EXPECT_EQ(r.code, ScanCommand::kExitDecoded) << r.err;
    EXPECT_EQ(r.out, "AZTEC:first half, second half\n");
}

TEST(ScanCommand, AnnotateWritesThePictureAndChangesNothingRead) {
    AztecOptions a;
    a.segments = {{0, "annotated"}};
    const std::string frame = frameOf(a);
    const Outcome plain = scan({"-"}, frame);
    const std::string png = ::testing::TempDir() + "scan-annotated.png";
    const Outcome drawn = scan({"--annotate", png, "-"}, frame);
    // Without PNG support the scan still prints what it read, but the picture that was asked for
    // makes the exit code a failure.
    if (!VorlixScan::Annotate::canWritePng()) {
        // built without libpng (a cross build): still reads, and says why it drew nothing
        EXPECT_EQ(drawn.code, ScanCommand::kExitBadInput);
        EXPECT_EQ(drawn.out, plain.out);
        EXPECT_NE(drawn.err.find("libpng"), std::string::npos) << drawn.err;
        return;
    }
    EXPECT_EQ(drawn.code, plain.code);
    EXPECT_EQ(drawn.out, plain.out);
    EXPECT_TRUE(std::filesystem::file_size(png) > 100);
    // Removed so that the exists() check below can only be met by a file the next run writes.
    std::filesystem::remove(png);

    // nothing read: still exit 4, and the picture is still written
    const Outcome none = scan({"--annotate", png, "-"}, pgm(std::vector<uint8_t>(64 * 48, 200), 64, 48));
    EXPECT_EQ(none.code, ScanCommand::kExitNotDecoded);
    EXPECT_TRUE(std::filesystem::exists(png));
    std::filesystem::remove(png);

    const Outcome bad = scan({"--annotate", "/nonexistent-dir/out.png", "-"}, frame);
    EXPECT_EQ(bad.code, ScanCommand::kExitBadInput);
    EXPECT_EQ(bad.out, plain.out);  // what was read is still written
    EXPECT_NE(bad.err.find("--annotate: /nonexistent-dir/out.png: No such file or directory"), std::string::npos)
        << bad.err;
    // Two inputs are refused because of their number, so neither file has to exist.
    const Outcome two = scan({"--annotate", png, "a.png", "b.png"});
    EXPECT_EQ(two.code, ScanCommand::kExitBadInput);
    EXPECT_NE(two.err.find("--annotate draws over one image"), std::string::npos) << two.err;
}

}  // namespace
