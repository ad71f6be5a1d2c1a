// SPDX-License-Identifier: Apache-2.0
// readAll on frames of several symbols drawn by libzint: every payload back
// once with corners around its symbol, nearest the centre first; read()'s
// symbol first; nothing from a frame without symbols; symbols seen but not
// readable listed; one result per symbol however many searches find it;
// structured-append parts of one image joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "reader/SymbolSet.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/SymbolSheet.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using namespace vorlix_test;

ImageView viewOf(const std::vector<uint8_t>& data, int width, int height) {
    ImageView v;
    v.data = data.data();
    v.size = data.size();
    v.width = width;
    v.height = height;
    v.rowStride = width;
    return v;
}

std::string textOf(const ReadResult& r) { return std::string(r.bytes.begin(), r.bytes.end()); }

// `count` symbols of the given module sizes and sizes, laid out at random
// in a grid over the frame, every `invertEvery`-th light on dark (0: none).
SymbolSheet sheetOf(uint64_t seed, int width, int height, int count, double minModule, double maxModule,
                    int invertEvery) {
    std::mt19937_64 rng(seed);
    std::vector<PlacedSymbol> symbols;
    for (int k = 0; k < count; ++k) {
        PlacedSymbol s;
        s.payload = "seed " + std::to_string(seed) + " symbol " + std::to_string(k);
        s.matrix = encodeAztec(s.payload, 1 + static_cast<int>(rng() % 10), 2);
        if (s.matrix.empty()) s.matrix = encodeAztec(s.payload, 0, 2);
        s.moduleSize = std::uniform_real_distribution<double>(minModule, maxModule)(rng);
        s.angleDeg = std::uniform_real_distribution<double>(0, 360)(rng);
        s.lightOnDark = invertEvery > 0 && k % invertEvery == invertEvery - 1;
        symbols.push_back(s);
    }
    double reach = 0;
    for (const auto& s : symbols) reach = std::max(reach, tileReach(s));
    const auto centres = gridCentres(width, height, count, reach, rng);
    EXPECT_EQ(centres.size(), symbols.size()) << "SEED=" << seed << ": the symbols do not fit the frame";
    for (size_t k = 0; k < centres.size(); ++k) {
        symbols[k].centreX = centres[k].first;
        symbols[k].centreY = centres[k].second;
    }
    return renderSheet(width, height, symbols, 0.4, 2, static_cast<uint32_t>(seed));
}

TEST(ReadAll, EveryPayloadOnceWithItsCornersNearestTheCentreFirst) {
    struct Case {
        uint64_t seed;
        int width, height, count;
        double minModule, maxModule;
        int invertEvery;
    };
    const Case cases[] = {
        {1, 640, 480, 2, 3.5, 5.0, 0},
        {2, 1280, 720, 4, 3.0, 6.0, 2},
        {3, 1920, 1080, 12, 3.0, 4.5, 3},
        {4, 1280, 720, 6, 3.0, 5.0, 0},
    };
    auto reader = ZelBarcodeReader::create();
    for (const Case& c : cases) {
        const SymbolSheet sheet = sheetOf(c.seed, c.width, c.height, c.count, c.minModule, c.maxModule, c.invertEvery);
        const std::vector<ReadResult> all = reader->readAll(viewOf(sheet.pixels, sheet.width, sheet.height));
        std::vector<int> seen(sheet.symbols.size());
        double lastDistance = -1;
        for (const ReadResult& r : all) {
            ASSERT_EQ(r.status, ReadStatus::Read) << "SEED=" << c.seed << ": a symbol seen but not read";
            ASSERT_TRUE(r.cornersKnown) << "SEED=" << c.seed;
            const Corner centre = centreOf(r);
            const double distance = std::hypot(centre.x - c.width / 2.0, centre.y - c.height / 2.0);
            EXPECT_GE(distance, lastDistance) << "SEED=" << c.seed << ": not nearest the centre first";
            lastDistance = distance;
            bool known = false;
            for (size_t k = 0; k < sheet.symbols.size(); ++k) {
                const PlacedSymbol& s = sheet.symbols[k];
                if (textOf(r) != s.payload) continue;
                known = true;
                ++seen[k];
                // the corners' middle is the symbol's centre, and each corner
                // lies half a diagonal out (within two modules each way)
                EXPECT_NEAR(centre.x, s.centreX, 1.5 * s.moduleSize) << "SEED=" << c.seed << " " << s.payload;
                EXPECT_NEAR(centre.y, s.centreY, 1.5 * s.moduleSize) << "SEED=" << c.seed << " " << s.payload;
                const double halfDiagonal = s.matrix.width * s.moduleSize / std::sqrt(2.0);
                for (const Corner& q : r.corners)
                    EXPECT_NEAR(std::hypot(q.x - s.centreX, q.y - s.centreY), halfDiagonal, 3 * s.moduleSize)
                        << "SEED=" << c.seed << " " << s.payload;
            }
            EXPECT_TRUE(known) << "SEED=" << c.seed << ": got \"" << textOf(r) << "\"";
        }
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_EQ(seen[k], 1) << "SEED=" << c.seed << ": " << sheet.symbols[k].payload << " at "
                                  << sheet.symbols[k].centreX << "," << sheet.symbols[k].centreY << ", "
                                  << sheet.symbols[k].moduleSize << " px, "
                                  << (sheet.symbols[k].lightOnDark ? "light on dark" : "dark on light");
    }
}

TEST(ReadAll, AgreesWithReadAndFindsNothingWhereThereIsNothing) {
    auto reader = ZelBarcodeReader::create();
    // one symbol: the same result as read, corners and all
    RenderOptions o;
    o.moduleSize = 4;
    o.angleDeg = 30;
    o.offsetX = 40;
    const std::vector<uint8_t> frame = renderFrame(encodeAztec("just one", 3), o);
    const ImageView v = viewOf(frame, o.width, o.height);
    const ReadResult one = reader->read(v);
    const std::vector<ReadResult> all = reader->readAll(v);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].bytes, one.bytes);
    EXPECT_EQ(all[0].text, "just one");
    EXPECT_EQ(all[0].symbologyIdentifier, one.symbologyIdentifier);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(all[0].corners[k].x, one.corners[k].x);
        EXPECT_DOUBLE_EQ(all[0].corners[k].y, one.corners[k].y);
    }
    // frames without a symbol: light, texture, a QR Code; the photograph form too
    std::vector<uint8_t> light(640u * 480u, 200), texture(640u * 480u);
    std::mt19937 rng(5);
    for (auto& p : texture) p = static_cast<uint8_t>(rng() % 2 ? 40 : 210);
    RenderOptions q;
    q.moduleSize = 5;
    std::vector<uint8_t> qr = renderFrame(encodeSymbology(symbologyQr(), "not aztec"), q);
    for (const std::vector<uint8_t>* f : {&light, &texture, &qr}) {
        EXPECT_TRUE(reader->readAll(viewOf(*f, 640, 480)).empty());
        EXPECT_TRUE(reader->readAllPhoto(viewOf(*f, 640, 480)).empty());
    }
    // a view whose rows do not fit its bytes is refused with its sizes
    ImageView bad = viewOf(light, 640, 480);
    bad.size = 1000;
    try {
        reader->readAll(bad);
        ADD_FAILURE() << "no exception";
    } catch (const ReadError& e) {
        EXPECT_STREQ(e.what(), "readAll: 640 x 480 pixels with rows 640 bytes apart need 307200 bytes; the image holds 1000");
    }
}

TEST(ReadAll, ListsASymbolSeenButNotReadableBesideTheOthers) {
    // the data layers of one symbol scratched off: its mode message reads, its data not
    std::vector<PlacedSymbol> symbols(3);
    const char* payloads[] = {"left one", "damaged", "right one"};
    for (int k = 0; k < 3; ++k) {
        symbols[k].payload = payloads[k];
        symbols[k].matrix = encodeAztec(payloads[k], 3, 1);
        symbols[k].moduleSize = 5;
        symbols[k].centreX = 200 + 440 * k;
        symbols[k].centreY = 360;
    }
    ModuleMatrix& m = symbols[1].matrix;
    const int c = m.width / 2;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (std::max(std::abs(x - c), std::abs(y - c)) > 7 && (x * 7 + y * 3) % 4 == 0) m.set(x, y, !m.at(x, y));
    const SymbolSheet sheet = renderSheet(1280, 720, symbols);
    const std::vector<ReadResult> all = ZelBarcodeReader::create()->readAll(viewOf(sheet.pixels, 1280, 720));
    ASSERT_EQ(all.size(), 3u);
    // the damaged one lies at the centre
    EXPECT_EQ(all[0].status, ReadStatus::NotReadable);
    EXPECT_EQ(all[0].kind, SymbolKind::Compact);
    EXPECT_EQ(all[0].layers, 3);
    ASSERT_TRUE(all[0].cornersKnown);
    EXPECT_NEAR(centreOf(all[0]).x, 640, 5);
    EXPECT_NEAR(centreOf(all[0]).y, 360, 5);
    EXPECT_TRUE(all[0].bytes.empty());
    std::vector<std::string> read = {textOf(all[1]), textOf(all[2])};
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"left one", "right one"}));
}

TEST(ReadAll, OneReaderOnSeveralThreadsReadsAsOnOne) {
    const SymbolSheet sheet = sheetOf(7, 1280, 720, 4, 3.5, 5.0, 2);
    const ImageView v = viewOf(sheet.pixels, sheet.width, sheet.height);
    auto reader = ZelBarcodeReader::create();
    const std::vector<ReadResult> alone = reader->readAll(v);
    ASSERT_EQ(alone.size(), 4u);
    std::vector<std::vector<ReadResult>> got(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t) threads.emplace_back([&, t] { got[t] = reader->readAll(v); });
    for (auto& t : threads) t.join();
    for (size_t t = 0; t < got.size(); ++t) {
        ASSERT_EQ(got[t].size(), alone.size()) << "thread " << t;
        for (size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(got[t][k].bytes, alone[k].bytes) << "thread " << t;
            EXPECT_DOUBLE_EQ(got[t][k].corners[0].x, alone[k].corners[0].x) << "thread " << t;
        }
    }
}

// SymbolSet on results made by hand: what counts as the same symbol, and
// which of two reports of one symbol is kept.
TEST(ReadAll, OneResultPerSymbol) {
    const auto at = [](double cx, double cy, double half, ReadStatus status, const char* text) {
        ReadResult r;
        r.status = status;
        r.kind = SymbolKind::Compact;
        r.bytes.assign(text, text + std::string(text).size());
        r.cornersKnown = true;
        r.corners = {{{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}}};
        return r;
    };
    SymbolSet set;
    EXPECT_TRUE(set.add(at(100, 100, 40, ReadStatus::NotReadable, "")));
    // read where it was only seen: replaces it
    EXPECT_TRUE(set.add(at(103, 98, 41, ReadStatus::Read, "A")));
    // found again by another search, or only seen again: nothing added
    EXPECT_FALSE(set.add(at(99, 101, 40, ReadStatus::Read, "A")));
    EXPECT_FALSE(set.add(at(99, 101, 40, ReadStatus::NotReadable, "")));
    // the neighbour, corners touching: a symbol of its own
    EXPECT_TRUE(set.add(at(180, 100, 40, ReadStatus::Read, "B")));
    // without corners, equal bytes are one symbol and other bytes another
    ReadResult bare = at(0, 0, 0, ReadStatus::Read, "B");
    bare.cornersKnown = false;
    EXPECT_FALSE(set.add(bare));
    bare.bytes = {'C'};
    EXPECT_TRUE(set.add(bare));
    EXPECT_FALSE(set.add(ReadResult{}));
    ASSERT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.covers(120, 120));
    EXPECT_FALSE(set.covers(100, 200));
    const std::vector<ReadResult> ordered = set.ordered(190, 100);
    EXPECT_EQ(textOf(ordered[0]), "C");  // no corners: where the centre search found it
    EXPECT_EQ(textOf(ordered[1]), "B");
    EXPECT_EQ(textOf(ordered[2]), "A");
}

TEST(ReadAll, JoinsTheStructuredAppendPartsOfOneImage) {
    // four parts side by side and a symbol of its own; then the same with part 3 missing
    const char* parts[] = {"Part one, ", "part two, ", "part three, ", "part four."};
    for (const bool complete : {true, false}) {
        std::vector<PlacedSymbol> symbols;
        for (int i = 0; i < 4; ++i) {
            if (!complete && i == 2) continue;
            AztecOptions a;
            a.structIndex = i + 1;
            a.structCount = 4;
            a.structId = "T42";
            a.segments = {{0, parts[i]}};
            PlacedSymbol s;
            s.matrix = encodeAztecWith(a);
            s.moduleSize = 4;
            s.centreX = 160 + 320 * i;
            s.centreY = 200;
            symbols.push_back(s);
        }
        PlacedSymbol alone;
        alone.matrix = encodeAztec("alone", 2);
        alone.moduleSize = 4;
        alone.centreX = 640;
        alone.centreY = 520;
        symbols.push_back(alone);
        const SymbolSheet sheet = renderSheet(1280, 720, symbols);
        const std::vector<ReadResult> all = ZelBarcodeReader::create()->readAll(viewOf(sheet.pixels, 1280, 720));
        ASSERT_EQ(all.size(), complete ? 5u : 4u) << complete;
        const std::vector<ReadResult> joined = combineStructuredAppend(all);
        if (!complete) {
            // parts stay parts, in readAll's order
            ASSERT_EQ(joined.size(), all.size());
            for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(joined[k].bytes, all[k].bytes);
            continue;
        }
        ASSERT_EQ(joined.size(), 2u);
        const ReadResult& whole = joined[0].structuredAppend.present() ? joined[0] : joined[1];
        const ReadResult& other = joined[0].structuredAppend.present() ? joined[1] : joined[0];
        EXPECT_EQ(whole.text, "Part one, part two, part three, part four.");
        EXPECT_EQ(textOf(whole), whole.text);
        EXPECT_EQ(whole.structuredAppend.index, 0);
        EXPECT_EQ(whole.structuredAppend.count, 4);
        EXPECT_EQ(whole.structuredAppend.id, "T42");
        EXPECT_NEAR(centreOf(whole).x, 160, 5);  // part 1's corners
        EXPECT_EQ(other.text, "alone");
    }
    // parts made by hand: a message with one part twice in other bytes stays
    // as its parts; a complete one beside it is joined, its ECI segments moved
    const auto part = [](const char* id, int index, int count, const std::string& text, int eci) {
        ReadResult r;
        r.status = ReadStatus::Read;
        r.bytes.assign(text.begin(), text.end());
        r.text = text;
        r.eciSegments = {{eci, 0}};
        r.structuredAppend = {index, count, id};
        return r;
    };
    const std::vector<ReadResult> mixed = {part("X", 2, 2, "x2", -1), part("Y", 1, 2, "y1", -1),
                                           part("X", 2, 2, "x2 other", -1), part("Y", 2, 2, "y2", 26),
                                           part("X", 1, 2, "x1", -1)};
    const std::vector<ReadResult> joined = combineStructuredAppend(mixed);
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined[0].text, "x2");
    EXPECT_EQ(joined[1].text, "y1y2");
    EXPECT_EQ(joined[1].structuredAppend.index, 0);
    ASSERT_EQ(joined[1].eciSegments.size(), 2u);
    EXPECT_EQ(joined[1].eciSegments[1].eci, 26);
    EXPECT_EQ(joined[1].eciSegments[1].start, 2u);
    EXPECT_EQ(joined[2].text, "x2 other");
    EXPECT_EQ(joined[3].text, "x1");
}

}  // namespace
