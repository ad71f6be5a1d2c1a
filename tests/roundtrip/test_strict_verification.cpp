// SPDX-License-Identifier: Apache-2.0
// Strict verification on whole frames: symbols with few check codewords,
// damaged so that the standard first pass corrects them into another
// message, are refused; clean ones read wherever their check bits make a
// wrong read negligible; symbols with 0 or 1 check codewords never read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/ImageProcessor.h"
#include "core/decoder/ModuleDecoding.h"
#include "core/image/RGBBuf.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/CheckCodewordSymbol.h"
#include "tests/support/DeskPhoto.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using ZELBarcodeReader::ReadOptions;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::ReadStatus;
using ZELBarcodeReader::Verification;
using ZELBarcodeReader::ZelBarcodeReader;

std::string periodic(const std::string& unit, size_t n) {
    std::string s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
}

std::string asText(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

Frame cleanFrame(const vorlix_test::ModuleMatrix& m) {
    vorlix_test::RenderOptions o;
    o.moduleSize = 6;
    o.width = o.height = std::max(240, (m.width + 12) * 6);
    const std::vector<uint8_t> p = vorlix_test::renderFrame(m, o);
    return {o.width, o.height, std::vector<unsigned char>(p.begin(), p.end())};
}

ReadResult readFrame(const Frame& f, Verification v) {
    ZELBarcodeReader::ImageView view;
    view.data = f.pixels.data();
    view.size = f.pixels.size();
    view.width = f.width;
    view.height = f.height;
    view.rowStride = f.width;
    ReadOptions options;
    options.verification = v;
    return ZelBarcodeReader::create()->read(view, options);
}

// The message the photograph path reads from a desk photograph of `m`
// (empty when it reads nothing).
std::string readPhoto(const vorlix_test::ModuleMatrix& m, AztecCore::Barcode::VerificationPolicy policy) {
    const vorlix_test::DeskPhoto p = vorlix_test::makeDeskPhoto(420, 360, &m, 4.0, 210, 180, 7);
    AztecCore::Image::RGBBuf rgb;
    rgb.fromWriteableBitmapRGB(p.rgb, p.width, p.height);
    AztecCore::Barcode::ImageProcessor processor;
    processor.setVerification(policy);
    std::string status;
    return processor.readAztecPhoto(&rgb, status) == 2 ? asText(processor.getMessage()) : std::string();
}

using vorlix_test::withChecks;

// Found by vorlix-strictness: camera frames that the standard first pass
// read as another message. Drawn clean, the flipped modules alone make the
// correction land on a wrong codeword.
struct Miscorrected {
    const char* name;
    std::string payload;
    int option;
    std::vector<std::pair<int, int>> flips;
};

TEST(StrictVerification, RefusesWhatTheStandardFirstPassMiscorrects) {
    const Miscorrected cases[] = {
        {"full-range 1 layer, 4 check codewords", periodic("AB", 20), 5,
         {{0, 16}, {3, 0}, {10, 0}, {13, 1}, {18, 12}, {18, 13}}},
        {"compact 2 layers, 4 check codewords", periodic("AB", 43), 2, {{2, 10}, {4, 2}, {17, 15}}},
    };
    for (const Miscorrected& c : cases) {
        SCOPED_TRACE(c.name);
        vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(c.payload, c.option);
        ASSERT_FALSE(m.empty());
        for (const auto& f : c.flips) m.set(f.first, f.second, !m.at(f.first, f.second));
        const Frame frame = cleanFrame(m);
        const std::string standard =
            asText(ZelBarcodeReader::create()->recognizeRawData(frame.pixels, frame.width, frame.height));
        // the fixture's point: recognize returns a message that was never encoded
        ASSERT_FALSE(standard.empty());
        ASSERT_NE(standard, c.payload);
        const ReadResult asRecognize = readFrame(frame, Verification::Standard);
        EXPECT_EQ(asRecognize.status, ReadStatus::Read);
        EXPECT_EQ(asText(asRecognize.bytes), standard);
        EXPECT_EQ(asRecognize.verification, Verification::Standard);
        const ReadResult strict = readFrame(frame, Verification::Strict);
        EXPECT_EQ(strict.status, ReadStatus::NotReadable) << asText(strict.bytes);
        EXPECT_EQ(strict.verification, Verification::Strict);
        EXPECT_EQ(strict.checkCodewords, asRecognize.checkCodewords);
        // read() without options is strict
        ZELBarcodeReader::ImageView view;
        view.data = frame.pixels.data();
        view.size = frame.pixels.size();
        view.width = view.rowStride = frame.width;
        view.height = frame.height;
        const ReadResult byDefault = ZelBarcodeReader::create()->read(view);
        EXPECT_EQ(byDefault.status, ReadStatus::NotReadable);
        EXPECT_EQ(byDefault.verification, Verification::Strict);
    }
}

TEST(StrictVerification, RefusesWhatThePhotographSearchMiscorrects) {
    using AztecCore::Barcode::VerificationPolicy;
    // found in a desk photograph by vorlix-strictness, and here again with
    // the symbol at the photograph's centre
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("URDQPXsGXWTGHkETCHVUjITRJZEbFITLWVeXQM", 6);
    ASSERT_FALSE(m.empty());
    for (const auto& f : {std::make_pair(13, 3), std::make_pair(20, 16), std::make_pair(22, 9)})
        m.set(f.first, f.second, !m.at(f.first, f.second));
    const std::string standard = readPhoto(m, VerificationPolicy::Standard);
    ASSERT_FALSE(standard.empty());
    ASSERT_NE(standard, "URDQPXsGXWTGHkETCHVUjITRJZEbFITLWVeXQM") << "full-range 2 layers, 4 check codewords";
    EXPECT_EQ(readPhoto(m, VerificationPolicy::Strict), "");
}

// readAll's first result is read()'s: strict unless the options say standard.
TEST(StrictVerification, ReadAllRefusesWhatTheStandardFirstPassMiscorrects) {
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(periodic("AB", 43), 2);
    ASSERT_FALSE(m.empty());
    for (const auto& f : {std::make_pair(2, 10), std::make_pair(4, 2), std::make_pair(17, 15)})
        m.set(f.first, f.second, !m.at(f.first, f.second));
    const Frame frame = cleanFrame(m);
    const ZELBarcodeReader::ImageView view = ZELBarcodeReader::ImageView::gray(
        frame.pixels, ZELBarcodeReader::Width{frame.width}, ZELBarcodeReader::Height{frame.height});
    const auto reader = ZelBarcodeReader::create();
    const std::string wrong = asText(reader->recognizeRawData(frame.pixels, frame.width, frame.height));
    ASSERT_FALSE(wrong.empty());
    ASSERT_NE(wrong, periodic("AB", 43));
    ReadOptions standard;
    standard.verification = Verification::Standard;
    const std::vector<ReadResult> asRecognize = reader->readAll(view, standard);
    ASSERT_FALSE(asRecognize.empty());
    EXPECT_EQ(asRecognize.front().status, ReadStatus::Read);
    EXPECT_EQ(asText(asRecognize.front().bytes), wrong);
    EXPECT_EQ(asRecognize.front().verification, Verification::Standard);
    for (const auto& all : {reader->readAll(view), reader->readAllPhoto(view)}) {
        ASSERT_FALSE(all.empty()) << "the symbol is seen";
        for (const ReadResult& r : all) {
            EXPECT_EQ(r.verification, Verification::Strict);
            if (r.status == ReadStatus::Read) {
                EXPECT_NE(asText(r.bytes), wrong);
            }
        }
    }
}

// readPhoto through the public API: strict by default, standard on request.
TEST(StrictVerification, ReadPhotoIsStrictByDefault) {
    vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec("URDQPXsGXWTGHkETCHVUjITRJZEbFITLWVeXQM", 6);
    ASSERT_FALSE(m.empty());
    for (const auto& f : {std::make_pair(13, 3), std::make_pair(20, 16), std::make_pair(22, 9)})
        m.set(f.first, f.second, !m.at(f.first, f.second));
    const vorlix_test::DeskPhoto p = vorlix_test::makeDeskPhoto(420, 360, &m, 4.0, 210, 180, 7);
    const ZELBarcodeReader::ImageView view =
        ZELBarcodeReader::ImageView::colour(ZELBarcodeReader::PixelFormat::Rgb, p.rgb.data(), p.rgb.size(),
                                            ZELBarcodeReader::Width{p.width}, ZELBarcodeReader::Height{p.height});
    const auto reader = ZelBarcodeReader::create();
    ReadOptions standard;
    standard.verification = Verification::Standard;
    const ReadResult asBefore = reader->readPhoto(view, standard);
    ASSERT_EQ(asBefore.status, ReadStatus::Read);
    ASSERT_NE(asText(asBefore.bytes), "URDQPXsGXWTGHkETCHVUjITRJZEbFITLWVeXQM");
    EXPECT_EQ(asBefore.verification, Verification::Standard);
    const ReadResult strict = reader->readPhoto(view);
    EXPECT_NE(strict.status, ReadStatus::Read) << asText(strict.bytes);
    EXPECT_EQ(strict.verification, Verification::Strict);
}

TEST(StrictVerification, CleanSymbolsReadWhereTheirCheckBitsSuffice) {
    using AztecCore::Barcode::VerificationPolicy;
    struct Case {
        const char* name;
        int option, checks;
        // strict reads it on the camera, and in a photograph, whose first
        // new word it judges as the camera's first pass
        bool reads;
    };
    const Case cases[] = {
        {"compact 2 layers, 3 x 6 check bits", 2, 3, false},
        {"compact 2 layers, 4 x 6 check bits", 2, 4, true},
        {"compact 3 layers, 3 x 8 check bits", 3, 3, true},
        {"full-range 6 layers, 4 x 8 check bits", 10, 4, true},
        {"full-range 5 layers, 3 x 8 check bits", 9, 3, true},
        {"full-range 1 layer, 3 x 6 check bits", 5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string payload;
        const vorlix_test::ModuleMatrix m = withChecks(c.option, c.checks, payload);
        ASSERT_FALSE(m.empty()) << "zint makes no such symbol";
        const Frame frame = cleanFrame(m);
        const ReadResult standard = readFrame(frame, Verification::Standard);
        ASSERT_EQ(asText(standard.bytes), payload);
        const ReadResult strict = readFrame(frame, Verification::Strict);
        EXPECT_EQ(strict.checkCodewords, c.checks);
        if (c.reads) {
            EXPECT_EQ(strict.status, ReadStatus::Read);
            EXPECT_EQ(asText(strict.bytes), payload);
            EXPECT_EQ(strict.correctedCodewords, 0);
        } else {
            EXPECT_EQ(strict.status, ReadStatus::NotReadable);
        }
        ASSERT_EQ(readPhoto(m, VerificationPolicy::Standard), payload);
        EXPECT_EQ(readPhoto(m, VerificationPolicy::Strict), c.reads ? payload : std::string());
    }
}

// `m` with modules outside its core (bullseye and mode message, the
// central `core` x `core` modules) flipped one codeword at a time until its
// correction takes `corrections` codewords and still gives `payload`.
vorlix_test::ModuleMatrix damagedTo(vorlix_test::ModuleMatrix m, int core, int corrections, uint32_t seed,
                                    const std::string& payload) {
    const auto decode = [](const vorlix_test::ModuleMatrix& s) {
        std::vector<std::vector<bool>> columns(static_cast<size_t>(s.width), std::vector<bool>(s.height));
        for (int x = 0; x < s.width; ++x)
            for (int y = 0; y < s.height; ++y) columns[x][y] = s.at(x, y);
        return AztecCore::Barcode::decodeModules(columns);
    };
    const int lo = (m.width - core) / 2, hi = lo + core;
    std::vector<std::pair<int, int>> outside;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y)
            if (x < lo || x >= hi || y < lo || y >= hi) outside.push_back({x, y});
    std::shuffle(outside.begin(), outside.end(), std::mt19937(seed));
    int taken = 0;
    for (const auto& f : outside) {
        if (taken == corrections) break;
        m.set(f.first, f.second, !m.at(f.first, f.second));
        const AztecCore::Barcode::ModuleDecoding d = decode(m);
        if (d.ok() && asText(d.bytes) == payload && d.correctedCodewords == taken + 1)
            ++taken;
        else
            m.set(f.first, f.second, !m.at(f.first, f.second));
    }
    return taken == corrections ? m : vorlix_test::ModuleMatrix();
}

// The smallest symbols at zint's default level, damaged to their full
// correction capacity: the camera's first pass and a photograph's first data
// read both take it (one read each), where judging every read of a
// photograph as one of its 306 possible reads took one correction less.
TEST(StrictVerification, SmallSymbolsReadAtFullCapacityInPhotographs) {
    using AztecCore::Barcode::VerificationPolicy;
    struct Case {
        const char* name;
        int option, checks, core;
    };
    const Case cases[] = {
        {"compact 2 layers, 13 check codewords, 6 corrected", 2, 13, 11},
        {"full-range 2 layers, 15 check codewords, 7 corrected", 6, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string payload;
        const vorlix_test::ModuleMatrix clean = withChecks(c.option, c.checks, payload);
        ASSERT_FALSE(clean.empty()) << "zint makes no such symbol";
        // some damage the photograph samples with one error more, beyond any
        // correction: every one its standard read takes, strict takes too
        int photographed = 0;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            const vorlix_test::ModuleMatrix m = damagedTo(clean, c.core, c.checks / 2, seed, payload);
            ASSERT_FALSE(m.empty()) << "no damage found that the correction takes in full";
            const ReadResult strict = readFrame(cleanFrame(m), Verification::Strict);
            EXPECT_EQ(asText(strict.bytes), payload) << "seed " << seed;
            EXPECT_EQ(strict.correctedCodewords, c.checks / 2) << "seed " << seed;
            if (readPhoto(m, VerificationPolicy::Standard) != payload) continue;
            ++photographed;
            EXPECT_EQ(readPhoto(m, VerificationPolicy::Strict), payload) << "seed " << seed;
        }
        EXPECT_GE(photographed, 3);
    }
}

// The mode message of a symbol drawn upright by zint, rewritten to announce
// `dataCodewords`: its 2 (compact) or 4 (full-range) nibbles and their
// Reed-Solomon check nibbles over GF(16), x^4 + x + 1, clockwise from the
// top-left corner, beside the orientation marks and the reference grid.
void announceData(vorlix_test::ModuleMatrix& m, bool compact, int layers, int dataCodewords) {
    int exp[30], log[16] = {0};
    for (int i = 0, v = 1; i < 30; ++i) {
        exp[i] = v;
        if (i < 15) log[v] = i;
        v <<= 1;
        if (v & 16) v ^= 0x13;
    }
    const auto mul = [&](int a, int b) { return a && b ? exp[log[a] + log[b]] : 0; };
    const int dataNibbles = compact ? 2 : 4, checkNibbles = compact ? 5 : 6;
    const int value = compact ? ((layers - 1) << 6) | (dataCodewords - 1) : ((layers - 1) << 11) | (dataCodewords - 1);
    std::vector<int> word;
    for (int i = dataNibbles - 1; i >= 0; --i) word.push_back((value >> (4 * i)) & 15);
    // generator (x - a^1) ... (x - a^checkNibbles), highest coefficient first
    std::vector<int> g{1};
    for (int r = 1; r <= checkNibbles; ++r) {
        std::vector<int> next(g.size() + 1, 0);
        for (size_t i = 0; i < g.size(); ++i) {
            next[i] ^= g[i];
            next[i + 1] ^= mul(g[i], exp[r]);
        }
        g = next;
    }
    std::vector<int> rest(word);
    rest.resize(word.size() + checkNibbles, 0);
    for (size_t i = 0; i < word.size(); ++i)
        if (const int f = rest[i])
            for (size_t j = 0; j < g.size(); ++j) rest[i + j] ^= mul(g[j], f);
    for (int i = 0; i < checkNibbles; ++i) word.push_back(rest[static_cast<size_t>(dataNibbles + i)]);
    std::vector<bool> bits;
    for (int nibble : word)
        for (int b = 3; b >= 0; --b) bits.push_back((nibble >> b) & 1);
    const int h = compact ? 5 : 7, c = m.width / 2;
    size_t next = 0;
    for (int side = 0; side < 4; ++side)
        for (int k = 2; k < 2 * h - 1; ++k) {
            if (!compact && k == h) continue;  // the reference grid line through the centre
            const int x = side == 0 ? c + k - h : side == 1 ? c + h : side == 2 ? c + h - k : c - h;
            const int y = side == 0 ? c - h : side == 1 ? c + k - h : side == 2 ? c + h : c + h - k;
            m.set(x, y, bits[next++]);
        }
}

TEST(StrictVerification, NeverReadsSymbolsWithFewerThanTwoCheckCodewords) {
    struct Case {
        const char* name;
        int option;
        bool compact;
        int layers;
    };
    const Case cases[] = {
        {"compact 2 layers", 2, true, 2},
        {"full-range 3 layers", 7, false, 3},
    };
    for (const Case& c : cases) {
        // zint leaves at least three check codewords; the same codewords
        // announced with one or none checked are a code of their own, since
        // a word of the longer generator is a word of each shorter one
        std::string payload;
        const vorlix_test::ModuleMatrix encoded = withChecks(c.option, 3, payload);
        ASSERT_FALSE(encoded.empty()) << c.name;
        std::vector<std::vector<bool>> columns(static_cast<size_t>(encoded.width),
                                               std::vector<bool>(encoded.height));
        for (int x = 0; x < encoded.width; ++x)
            for (int y = 0; y < encoded.height; ++y) columns[x][y] = encoded.at(x, y);
        const int data = AztecCore::Barcode::decodeModules(columns).dataCodewords;
        for (int checks : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(checks) + " check codewords");
            vorlix_test::ModuleMatrix m = encoded;
            announceData(m, c.compact, c.layers, data + 3 - checks);
            const Frame frame = cleanFrame(m);
            const ReadResult standard = readFrame(frame, Verification::Standard);
            ASSERT_EQ(standard.checkCodewords, checks) << "the mode message was not rewritten";
            EXPECT_EQ(standard.status, ReadStatus::Read) << "standard reads what nothing checks";
            EXPECT_EQ(asText(standard.bytes).compare(0, payload.size(), payload), 0);
            const ReadResult strict = readFrame(frame, Verification::Strict);
            EXPECT_EQ(strict.checkCodewords, checks);
            EXPECT_EQ(strict.status, ReadStatus::NotReadable) << asText(strict.bytes);
        }
    }
}

}  // namespace
