// SPDX-License-Identifier: Apache-2.0
// Data layers: which module carries which stream bit, skip bits, reference
// lines, and the correction count of error-free turned symbols.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/decoder/AztecDecoder.h"
#include "core/record/FailedDataReads.h"
#include "core/decoder/VerificationMargin.h"
#include "tests/barcode/test_decoder_support.h"

namespace {

using decoder_test::decodeMatrix;
using vorlix_test::ModuleMatrix;

// Works on its own copy, so the caller's symbol stays undamaged for the next case. Cells are
// column, row; a cell listed twice would be flipped back.
ModuleMatrix flipped(ModuleMatrix m, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& c : cells) m.set(c.first, c.second, !m.at(c.first, c.second));
    return m;
}

// The quarter turn of m that the decoder reads as `rotation`.
ModuleMatrix turnedTo(const ModuleMatrix& m, int rotation) {
    // Which quarter turn gives a rotation is the decoder's convention, so the turns are tried and
    // the decoder is asked. If none fits, the default matrix fails the caller's check of the
    // width.
    for (int q = 0; q < 4; ++q) {
        ModuleMatrix t = vorlix_test::rotateQuarter(m, q);
        if (decodeMatrix(t).record.rotation == rotation) return t;
    }
    return ModuleMatrix();
}

// The count is of corrected codewords, not of flipped modules: two flips within one codeword count
// as 1, and flips of modules that carry no data count as 0.
struct FlipCase {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    int corrected;
};

// A failed ASSERT leaves only this helper, so the caller goes on with its other cases.
void expectFlips(const ModuleMatrix& m, const std::string& payload, const FlipCase& c) {
    const auto d = decodeMatrix(flipped(m, c.cells));
    ASSERT_TRUE(d.dataRead) << c.what;
    EXPECT_EQ(d.bytes, payload) << c.what;
    EXPECT_EQ(d.corrected, c.corrected) << c.what;
}

// One layer holds 104 bits, 26 to a side: 2 skip bits and 17 codewords of 6 bits. The first
// codeword is thus stream bits 2 to 7, and the flipped G[0][1] and G[1][3] are its first and last
// bits.
TEST(DecoderLayers, CompactOneLayerInRotationZero) {
    const std::string payload = "LAYER ORDER";
    const ModuleMatrix m = vorlix_test::encodeAztec(payload, 1);
    ASSERT_EQ(m.width, 15);
    // The module positions in the cases hold for this rotation only.
    ASSERT_EQ(decodeMatrix(m).record.rotation, 0);
    // stream bits 0, 1 (skip bits) are G[0][0], G[1][0]; their positions
    // are taken by stream bits 102, 103 = G[2][0], G[2][1]
    const FlipCase cases[] = {
        {"no damage", {}, 0},
        {"skip bits", {{0, 0}, {1, 0}}, 0},
        {"last bit of the last codeword", {{2, 0}}, 1},
        {"last two bits, one codeword", {{2, 0}, {2, 1}}, 1},
        {"first codeword", {{0, 1}, {1, 3}}, 1},
        {"side B starts at the bottom left", {{0, 14}, {0, 13}}, 1},
    };
    for (const FlipCase& c : cases) expectFlips(m, payload, c);
}

// The same symbol turned: the stream now starts at the top right corner, so G[0][0], a skip bit in
// rotation zero, belongs to a codeword and flipping it costs a correction.
TEST(DecoderLayers, CompactOneLayerInRotationOne) {
    const std::string payload = "LAYER ORDER";
    const ModuleMatrix m = turnedTo(vorlix_test::encodeAztec(payload, 1), 1);
    ASSERT_EQ(m.width, 15);
    // side D comes first: stream bits 0, 1 are G[14][0], G[14][1]; stream
    // bits 102, 103 (side C) are G[14][2], G[13][2]
    const FlipCase cases[] = {
        {"no damage", {}, 0},
        {"skip bits", {{14, 0}, {14, 1}}, 0},
        {"last bit of the last codeword", {{14, 2}}, 1},
        {"the unturned skip-bit modules carry data here", {{0, 0}}, 1},
    };
    for (const FlipCase& c : cases) expectFlips(m, payload, c);
}

// Matching bytes alone would not prove the layout, since the correction can hide a few misplaced
// modules; a count of 0 does. Sizes 1 and 2 are compact, 5 and 9 full-range, each in four turns
// with and without mirroring.
TEST(DecoderLayers, ErrorFreeSymbolsNeedNoCorrectionInAnyOrientation) {
    for (int size : {1, 2, 5, 9}) {
        const std::string payload = "ORIENTATION " + std::to_string(size);
        const ModuleMatrix m = vorlix_test::encodeAztec(payload, size);
        ASSERT_FALSE(m.empty());
        for (int q = 0; q < 4; ++q)
            for (bool mirror : {false, true}) {
                ModuleMatrix t = vorlix_test::rotateQuarter(m, q);
                if (mirror) t = vorlix_test::mirrorColumns(t);
                const auto d = decodeMatrix(t);
                ASSERT_TRUE(d.dataRead) << "size " << size << " q " << q << " mirror " << mirror;
                EXPECT_EQ(d.bytes, payload);
                EXPECT_EQ(d.corrected, 0) << "size " << size << " q " << q << " mirror " << mirror;
                EXPECT_EQ(d.record.mirrored, mirror);
            }
    }
}

TEST(DecoderLayers, ReferenceLinesAreNotRead) {
    // 19 modules: line 9; 37 modules: lines 2, 18, 34
    const std::string payload = "REFERENCE";
    const ModuleMatrix one = vorlix_test::encodeAztec(payload, 5);
    ASSERT_EQ(one.width, 19);
    expectFlips(one, payload, {"line 9", {{9, 0}, {9, 18}, {0, 9}, {18, 9}}, 0});
    expectFlips(one, payload, {"beside line 9", {{8, 0}}, 1});
    const ModuleMatrix five = vorlix_test::encodeAztec(payload, 9);
    ASSERT_EQ(five.width, 37);
    expectFlips(five, payload, {"lines 2, 18, 34", {{2, 0}, {18, 0}, {34, 36}, {0, 2}, {36, 34}}, 0});
    expectFlips(five, payload, {"beside line 2", {{3, 0}}, 1});
}

TEST(DecoderLayers, CorrectionCountIsPerThread) {
    const std::string payload = "THREADS";
    const ModuleMatrix m = vorlix_test::encodeAztec(payload, 1);
    // A value that the read in the other thread would overwrite with 1 if the threads shared the
    // counter.
    AztecCore::Barcode::AztecDecoder::bugCounter = 5;
    // Stays -1 if the read fails, so that a failure is not taken for a count.
    int other = -1;
    // the camera data read sets the counter; the matrix decoder does not
    std::thread t([&] {
        const ModuleMatrix damaged = flipped(m, {{2, 0}});
        AztecCore::Barcode::BarCode record = decodeMatrix(damaged).record;
        std::vector<std::vector<bool>> columns(static_cast<size_t>(damaged.width),
                                               std::vector<bool>(static_cast<size_t>(damaged.height)));
        for (int x = 0; x < damaged.width; ++x)
            for (int y = 0; y < damaged.height; ++y) columns[x][y] = damaged.at(x, y);
        // The reader takes pointers to the columns, so the columns have to outlive the grid and
        // must not be moved while it is in use.
        std::vector<std::vector<bool>*> grid;
        for (auto& c : columns) grid.push_back(&c);
        std::unique_ptr<std::vector<unsigned char>> bytes(
            AztecCore::Barcode::AztecDecoder::readModules(&record, &grid));
        if (bytes) other = AztecCore::Barcode::AztecDecoder::bugCounter;
    });
    // The join has to come before other is read: it ends the thread's writes and makes them
    // visible here.
    t.join();
    const int mine = AztecCore::Barcode::AztecDecoder::bugCounter;
    EXPECT_EQ(other, 1);
    EXPECT_EQ(mine, 5);
}

// A missing grid and a blank record give null, but a grid that does not fit the record throws: 5
// columns where the symbol has 15, or 15 column pointers that are all null.
TEST(DecoderLayers, BadGrids) {
    const ModuleMatrix m = vorlix_test::encodeAztec("GRID", 1);
    decoder_test::Decoded d = decodeMatrix(m);
    ASSERT_TRUE(d.dataRead);
    AztecCore::Barcode::BarCode record = d.record;
    EXPECT_EQ(AztecCore::Barcode::AztecDecoder::readModules(&record, nullptr), nullptr);
    std::vector<std::vector<bool>> columns(5, std::vector<bool>(5, false));
    std::vector<std::vector<bool>*> small;
    for (auto& c : columns) small.push_back(&c);
    EXPECT_THROW(AztecCore::Barcode::AztecDecoder::readModules(&record, &small), std::out_of_range);
    std::vector<std::vector<bool>*> holes(15, nullptr);
    EXPECT_THROW(AztecCore::Barcode::AztecDecoder::readModules(&record, &holes), std::out_of_range);
    AztecCore::Barcode::BarCode blank;
    // The same small grid threw with a filled record, so the blank record is refused before any
    // module is read.
    EXPECT_EQ(AztecCore::Barcode::AztecDecoder::readModules(&blank, &small), nullptr);
}

}  // namespace

// A failed correction is remembered for its exact bits and mode message
// only: other bits of the same symbol still read, and reads that succeed
// are not remembered.
TEST(DecoderLayers, FailedReadsSkipOnlyTheBitsThatFailed) {
    const std::string payload = "REMEMBERED FAILURES";
    const ModuleMatrix m = vorlix_test::encodeAztec(payload, 2);
    ASSERT_FALSE(m.empty());
    const decoder_test::Decoded clean = decodeMatrix(m);
    ASSERT_TRUE(clean.dataRead);
    std::vector<std::pair<int, int>> outerRing;  // every module of the outer layer pair
    for (int i = 0; i < m.width; ++i)
        for (int d : {0, 1}) {
            outerRing.push_back({i, d});
            outerRing.push_back({i, m.height - 1 - d});
        }
    // The pointers refer to the columns of the same object, so a copied Grid would still point
    // into the original. It is built on the heap and passed on by unique_ptr for that reason.
    struct Grid {
        std::vector<std::vector<bool>> columns;
        std::vector<std::vector<bool>*> pointers;
    };
    const auto gridOf = [](const ModuleMatrix& s) {
        auto g = std::make_unique<Grid>();
        g->columns.assign(static_cast<size_t>(s.width), std::vector<bool>(static_cast<size_t>(s.height)));
        for (int x = 0; x < s.width; ++x)
            for (int y = 0; y < s.height; ++y) g->columns[x][y] = s.at(x, y);
        for (auto& c : g->columns) g->pointers.push_back(&c);
        return g;
    };
    const auto read = [&](const ModuleMatrix& s, AztecCore::Barcode::FailedDataReads* failed) {
        // A fresh copy of the clean symbol's record, so that damaged bits are read under the same
        // mode message and a read cannot change the record for later ones.
        AztecCore::Barcode::BarCode record = clean.record;
        auto g = gridOf(s);
        std::unique_ptr<std::vector<unsigned char>> bytes(
            AztecCore::Barcode::AztecDecoder::readModules(&record, &g->pointers, failed));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    const ModuleMatrix ruined = flipped(m, outerRing);
    const ModuleMatrix scratched = flipped(m, {{2, 0}});
    // Without a memory of failures the ruined symbol already fails, so the later failures are not
    // caused by the memory.
    ASSERT_EQ(read(ruined, nullptr), "<none>");
    AztecCore::Barcode::FailedDataReads failed;
    const struct {
        const char* what;
        const ModuleMatrix* symbol;
        std::string expected;
    } steps[] = {
        {"first failure", &ruined, "<none>"},    {"clean after a failure", &m, payload},
        {"scratched", &scratched, payload},      {"the failure again", &ruined, "<none>"},
        {"clean once more", &m, payload},
    };
    // The order matters, because the steps share one memory: the ruined bits have to fail first
    // for the reads after them to show that other bits are still accepted.
    for (const auto& s : steps) EXPECT_EQ(read(*s.symbol, &failed), s.expected) << s.what;
    AztecCore::Barcode::BarCode unlike = clean.record;
    // The key covers the record as well as the bits, so one data codeword fewer makes the same
    // ruined bits unknown.
    unlike.dataCodewords -= 1;  // another mode message over the same bits
    auto g = gridOf(ruined);
    EXPECT_FALSE(failed.contains(AztecCore::Barcode::FailedDataReads::keyOf(
        unlike, *AztecCore::Barcode::AztecDecoder::codewordSequence(unlike, g->pointers))));
    EXPECT_TRUE(failed.contains(AztecCore::Barcode::FailedDataReads::keyOf(
        clean.record, *AztecCore::Barcode::AztecDecoder::codewordSequence(clean.record, g->pointers))));

    // A read refused for its limit on the corrections fails again under that
    // limit or a lower one, without running the correction (the report says
    // so: the photograph's strict rule counts the words it ran on), and
    // still reads where more are allowed.
    AztecCore::Barcode::FailedDataReads limited;
    bool ran = false;
    const auto readWithin = [&](const ModuleMatrix& s, int maxCorrections) {
        AztecCore::Barcode::BarCode record = clean.record;
        auto grid = gridOf(s);
        AztecCore::Barcode::DataReadReport report;
        std::unique_ptr<std::vector<unsigned char>> bytes(AztecCore::Barcode::AztecDecoder::readModules(
            &record, &grid->pointers, report, &limited, maxCorrections));
        ran = report.correctionRan;
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    // The cases share one memory and depend on their order. The scratched symbol needs 1
    // correction: limit 0 refuses it after running, a second 0 is answered from memory, and limit
    // 1 runs again and reads. The ruined bits fail with any number allowed, so the later limit of
    // 1 is refused without a run.
    const struct {
        const char* what;
        const ModuleMatrix* symbol;
        int maxCorrections;
        std::string expected;
        bool correctionRan;
    } limits[] = {
        {"clean within no corrections", &m, 0, payload, true},
        {"one correction refused", &scratched, 0, "<none>", true},
        {"refused again", &scratched, 0, "<none>", false},
        {"one correction allowed", &scratched, 1, payload, true},
        {"any number allowed", &scratched, AztecCore::Barcode::AztecDecoder::anyCorrections, payload, true},
        {"the ruined bits", &ruined, AztecCore::Barcode::AztecDecoder::anyCorrections, "<none>", true},
        {"the ruined bits within fewer", &ruined, 1, "<none>", false},
    };
    for (const auto& l : limits) {
        // This call sets ran, so it has to come before the check below.
        EXPECT_EQ(readWithin(*l.symbol, l.maxCorrections), l.expected) << l.what;
        EXPECT_EQ(ran, l.correctionRan) << l.what;
    }
}

// A failed read is skipped again only where every input of the grid and
// data stages is the same: any one of them changed reads again.
TEST(DecoderLayers, FailedReadsRepeatOnlyForTheSameSampling) {
    using AztecCore::Barcode::BarCode;
    BarCode failed;
    failed.subtype = AztecCore::Barcode::AztecFullrange;
    failed.setL(5);
    failed.dataCodewords = 40;
    failed.keyPoints[0] = AztecCore::Math::PointF(320.5, 240.25);
    failed.moduleMapping.a = 4.0;
    failed.moduleMapping.e = 4.0;
    failed.moduleMapping.c = 320.0;
    failed.moduleMapping.f = 240.0;
    AztecCore::Barcode::FailedDataReads reads;
    // An empty memory matches no record, not even before the first failure is added.
    EXPECT_FALSE(reads.sameAsFailedRead(failed));
    reads.addFailedRead(failed);
    EXPECT_TRUE(reads.sameAsFailedRead(failed));
    BarCode unrelated = failed;
    unrelated.bbLeft = 7;  // not read by the stages
    EXPECT_TRUE(reads.sameAsFailedRead(unrelated));

    // Lambdas without captures convert to plain function pointers, so each change sits in the
    // table beside its name. The tiny steps, 1e-9 in the centre and 1e-7 in the mapping, require a
    // comparison without tolerance.
    const std::pair<const char*, void (*)(BarCode&)> changes[] = {
        {"kind", [](BarCode& r) { r.subtype = AztecCore::Barcode::AztecCompact; }},
        {"layers", [](BarCode& r) { r.setL(6); }},
        {"data codewords", [](BarCode& r) { r.dataCodewords = 41; }},
        {"rotation", [](BarCode& r) { r.rotation = AztecCore::Barcode::Rotation90; }},
        {"mirrored", [](BarCode& r) { r.mirrored = true; }},
        {"grid start", [](BarCode& r) { r.gridStart = AztecCore::Barcode::GridStart::AxisNodes; }},
        {"sampling offset", [](BarCode& r) { r.sampleOffset = 0.5; }},
        {"centre", [](BarCode& r) { r.keyPoints[0].y += 1e-9; }},
        {"mapping", [](BarCode& r) { r.moduleMapping.h = 1e-7; }},
    };
    for (const auto& change : changes) {
        // Starts from the failed record again, so that exactly one input differs and a change the
        // comparison overlooks cannot hide behind another.
        BarCode other = failed;
        change.second(other);
        EXPECT_FALSE(reads.sameAsFailedRead(other)) << change.first;
    }
}
