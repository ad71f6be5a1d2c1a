// SPDX-License-Identifier: Apache-2.0
// The golden comparison must name every frame whose reading changed, and
// must never let a listed 32-bit difference hide a changed message.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/golden/GoldenCompare.h"
#include "tools/golden/ReadResultLine.h"

namespace {

using vorlix_golden::compareWithGolden;

// Feeds hand-written reading lines to the comparison and checks both its verdict and the wording
// of its report. These four lines, one each of eval, sweep, chain and read, are the golden side
// throughout; the tests build the current side by reordering, dropping or editing them. A line
// splits into a label, which pairs it with its golden line, and a message, which decides whether a
// listed difference may be accepted. The last test starts one step earlier, at the line written
// for a single read result.
const std::vector<std::string> kGolden = {
    "eval 1 0 0 2 1 44bd4bd473cd2df9 Read data (C 0' L: 1 D: 6 ECC: 94%)\\n #err=0",
    "sweep 3 0 0 0000000000000000 Detected barcode area (C 0' L: 1)",
    "chain 0 1 1 7 9 12 00000000000000aa",
    "read 1 0 0 read 1 44bd4bd473cd2df9 text=44bd4bd473cd2df9 exact=1 kind=compact corners=267,188;350,188",
};

// Compares against kGolden with no left-out labels; the report is returned and the verdict goes to
// ok, so a caller can check both from one call.
std::string compare(const std::vector<std::string>& now, const std::vector<std::string>& known, bool whole,
                    bool& ok) {
    std::ostringstream out;
    ok = compareWithGolden(now, kGolden, known, whole, {}, out);
    return out.str();
}

// The label's length depends on the first word: three numbers after eval, one after sweep, five
// after chain. The message follows it and, for eval and read, stops at the hash, leaving out
// status text and corners.
TEST(GoldenCompare, LabelsAndMessagesByPart) {
    EXPECT_EQ(vorlix_golden::lineLabel(kGolden[0]), "eval 1 0 0");
    EXPECT_EQ(vorlix_golden::messageOf(kGolden[0]), "2 1 44bd4bd473cd2df9");
    EXPECT_EQ(vorlix_golden::lineLabel(kGolden[1]), "sweep 3");
    EXPECT_EQ(vorlix_golden::lineLabel(kGolden[2]), "chain 0 1 1 7 9");
    EXPECT_EQ(vorlix_golden::messageOf(kGolden[2]), "12 00000000000000aa");
    EXPECT_EQ(vorlix_golden::messageOf(kGolden[3]), "read 1 44bd4bd473cd2df9");
}

TEST(GoldenCompare, EveryChangedOrMissingFrameIsNamedInAnyOrder) {
    bool ok = false;
    // the same lines in another order: appended frames never shift the others
    EXPECT_NE(compare({kGolden[3], kGolden[1], kGolden[0], kGolden[2]}, {}, true, ok).find("all 4 readings"),
              std::string::npos);
    EXPECT_TRUE(ok);

    std::vector<std::string> now = kGolden;
    now[1] = "sweep 3 2 5 1111111111111111 Read data (C 0' L: 1)";  // a frame that now reads
    // One corner moves from 267 to 268 and the message stays equal, yet with no known differences
    // the line must still be reported.
    now[3] = "read 1 0 0 read 1 44bd4bd473cd2df9 text=44bd4bd473cd2df9 exact=1 kind=compact corners=268,188;350,188";
    now.push_back("eval 2 31 5 0 0 0000000000000000 no bullseye");
    const std::string text = compare(now, {}, true, ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(text.find("now: sweep 3 2 5"), std::string::npos) << text;
    EXPECT_NE(text.find("now: read 1 0 0"), std::string::npos) << text;
    EXPECT_NE(text.find("no golden line: eval 2 31 5"), std::string::npos) << text;

    // a frame the tool stops writing fails a whole run, not a sample
    compare({kGolden[0], kGolden[1], kGolden[2]}, {}, true, ok);
    EXPECT_FALSE(ok);
    compare({kGolden[0], kGolden[2]}, {}, false, ok);
    EXPECT_TRUE(ok);
    // a whole run that samples some frames names the ones it leaves out
    std::ostringstream out;
    EXPECT_TRUE(compareWithGolden({kGolden[0], kGolden[2], kGolden[3]}, kGolden, {}, true, {"sweep 3"}, out));
    // The read line is missing too and its label is not in the left-out list, so the whole run
    // fails.
    EXPECT_FALSE(compareWithGolden({kGolden[0], kGolden[2]}, kGolden, {}, true, {"sweep 3"}, out));
}

TEST(GoldenCompare, KnownDifferencesCoverOnlyTheSameMessage) {
    const std::string otherStatus = "eval 1 0 0 2 1 44bd4bd473cd2df9 Read data (C 0' L: 1 D: 6 ECC: 94%)\\n #err=1";
    const std::string otherCorners =
        "read 1 0 0 read 1 44bd4bd473cd2df9 text=44bd4bd473cd2df9 exact=1 kind=compact corners=268,188;350,188";
    bool ok = false;
    // Both edited lines keep their golden message: one changes #err, the other a corner. The
    // list's # line must not count, hence 2 in the report.
    const std::string accepted =
        compare({otherStatus, kGolden[1], kGolden[2], otherCorners}, {"# comment", otherStatus, otherCorners}, true, ok);
    EXPECT_TRUE(ok) << accepted;
    EXPECT_NE(accepted.find("2 through the known differences"), std::string::npos) << accepted;

    // reads nothing where the golden build reads, or other bytes: refused even when listed
    const std::string missed = "eval 1 0 0 0 0 14650fb0739d0383 Detected barcode area (C 0' L: 1)";
    const std::string otherBytes =
        "read 1 0 0 read 1 0000000000000001 text=0000000000000001 exact=1 kind=compact corners=267,188;350,188";
    // Both lines are listed, but their messages differ from the golden ones: 0 0 14650fb0739d0383
    // against 2 1 44bd4bd473cd2df9, and another hash in the read line.
    const std::string text = compare({missed, kGolden[1], kGolden[2], otherBytes}, {missed, otherBytes}, true, ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(text.find("reads another message"), std::string::npos) << text;
    EXPECT_EQ(text.find("through the known differences"), std::string::npos) << text;
}

TEST(GoldenCompare, ResultLineCarriesEveryField) {
    ZELBarcodeReader::ReadResult r;
    r.status = ZELBarcodeReader::ReadStatus::Read;
    r.bytes = {'h', 'i'};
    r.text = "hi";
    r.kind = ZELBarcodeReader::SymbolKind::FullRange;
    r.size = 19;
    r.layers = 1;
    r.dataCodewords = 3;
    r.checkCodewords = 14;
    r.correctedCodewords = 2;
    r.rotation = 3;
    r.mirrored = true;
    r.readerInit = true;
    r.symbologyIdentifier = "]z6";
    r.gs1 = true;
    r.structuredAppend = {2, 4, "ID 7"};
    r.eciSegments = {{-1, 0}, {26, 1}};
    r.cornersKnown = true;
    // Corners are rounded to whole numbers with halves going away from zero: 10.5 gives 11, -0.5
    // gives -1, 30.49 gives 30. A coordinate as large as 1e12 is written as far.
    r.corners = {{{10.5, 20.4}, {30.49, -0.5}, {1e12, 2}, {0, 0}}};
    const std::string line = vorlix_golden::readResultLine(r);
    for (const char* field : {"read 2 ", "kind=full", "size=19", "layers=1", "cw=3/14/2", "rot=3", "mir=1", "init=1",
                              "id=]z6", "gs1=1", "sa=2/4/ID%207", "eci=-1@0,26@1", "rune=-1",
                              "corners=11,20;30,-1;far,2;0,0"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    r.cornersKnown = false;
    r.text = "ho";
    const std::string other = vorlix_golden::readResultLine(r);
    EXPECT_NE(other.find("corners=-"), std::string::npos);
    EXPECT_NE(other, line);  // the text hash changes with the text
}

}  // namespace
