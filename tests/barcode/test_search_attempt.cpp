// SPDX-License-Identifier: Apache-2.0
// The attempt helper that both search passes compose: what a plan's
// parameters change, and what accept() sees and leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/record/BarCode.h"
#include "core/locate/BarCodeReader.h"
#include "core/locate/SearchAttempt.h"
#include "core/image/GrayBuf.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using AztecCore::Barcode::attemptAt;
using AztecCore::Barcode::AttemptPlan;
using AztecCore::Barcode::AztecCompact;
using AztecCore::Barcode::AztecFullrange;
using AztecCore::Barcode::AztecSubtype;
using AztecCore::Barcode::BarCode;
using AztecCore::Barcode::BarCodeReader;
using AztecCore::Barcode::firstPassPlan;
using AztecCore::Barcode::secondPassPlan;
using AztecCore::Image::GrayBuf;
using AztecCore::Math::PointI;

using Bytes = std::unique_ptr<std::vector<unsigned char>>;

struct Frame {
    std::unique_ptr<GrayBuf> gray;
    PointI centre;
};

Frame render(const std::string& payload, int sizeOption, double moduleSize, double angle) {
    const vorlix_test::ModuleMatrix m = vorlix_test::encodeAztec(payload, sizeOption);
    vorlix_test::RenderOptions o;
    o.moduleSize = moduleSize;
    o.angleDeg = angle;
    o.blurSigma = 0.5;
    o.noiseSigma = 3;
    Frame f;
    if (m.empty()) return f;
    const std::vector<uint8_t> pixels = vorlix_test::renderFrame(m, o);
    f.gray = std::make_unique<GrayBuf>(std::vector<unsigned char>(pixels.begin(), pixels.end()), o.width, o.height);
    f.centre = PointI(o.width / 2, o.height / 2);
    return f;
}

std::string text(const Bytes& b) { return b ? std::string(b->begin(), b->end()) : std::string("(none)"); }

// accept() is called once per ring read: at each sampling offset of the plan
// in turn, with the record as the ring left it. A rejected ring leaves the
// offset at 0; an accepted one keeps the offset it was read at, and the
// data read there.
TEST(SearchAttempt, AcceptSeesEveryOffsetAndTheAcceptedOneStays) {
    const std::string payload = "ATTEMPT PLAN";
    struct Case {
        const char* name;
        int sizeOption;
        AztecSubtype kind;
    };
    const Case cases[] = {{"compact 2 layers", 2, AztecCompact}, {"full-range 4 layers", 8, AztecFullrange}};
    for (const Case& c : cases) {
        const Frame f = render(payload, c.sizeOption, 5, 10);
        ASSERT_TRUE(f.gray) << c.name;
        AttemptPlan plan = secondPassPlan(6);
        plan.kinds = {c.kind};
        plan.sampleOffsets = {0.0, 0.5, 0.25};

        BarCodeReader e;
        e.setGray(f.gray.get());
        BarCode r;
        std::vector<std::pair<AztecSubtype, double>> seen;
        const auto rejectAll = [&] {
            seen.emplace_back(r.subtype, r.sampleOffset);
            return false;
        };
        EXPECT_FALSE(attemptAt(e, &r, f.centre, plan, rejectAll)) << c.name;
        ASSERT_EQ(seen.size(), plan.sampleOffsets.size()) << c.name;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, c.kind) << c.name << " call " << i;
            EXPECT_EQ(seen[i].second, plan.sampleOffsets[i]) << c.name << " call " << i;
        }
        EXPECT_EQ(r.sampleOffset, 0.0) << c.name;

        // accept the second ring: the attempt ends there and the data reads
        BarCode s;
        int calls = 0;
        Bytes bytes;
        const auto acceptSecond = [&] {
            if (++calls < 2) return false;
            bytes.reset(e.readModules(&s));
            return true;
        };
        EXPECT_TRUE(attemptAt(e, &s, f.centre, plan, acceptSecond)) << c.name;
        EXPECT_EQ(calls, 2) << c.name;
        EXPECT_EQ(s.sampleOffset, plan.sampleOffsets[1]) << c.name;
        EXPECT_EQ(text(bytes), payload) << c.name;
        EXPECT_EQ(s.subtype, c.kind) << c.name;
    }
}

// Where the first kind's corners are found but its ring is rejected, the
// first pass's plan ends the attempt; a plan that rings every kind goes on
// to the next kind.
TEST(SearchAttempt, RingForEveryKindGoesOnToTheNextKind) {
    const Frame f = render("EVERY KIND", 8, 5, 0);
    ASSERT_TRUE(f.gray);
    for (const bool everyKind : {false, true}) {
        AttemptPlan plan = firstPassPlan();
        plan.ringForEveryKind = everyKind;
        BarCodeReader e;
        e.setGray(f.gray.get());
        BarCode r;
        std::vector<AztecSubtype> searched;
        EXPECT_FALSE(attemptAt(e, &r, f.centre, plan, [&] {
            searched.push_back(r.subtype);
            return false;
        }));
        ASSERT_FALSE(searched.empty()) << everyKind;
        EXPECT_EQ(searched.front(), AztecFullrange) << everyKind;
        // the full-range search ran first and found its corners, so the
        // compact one ran only when every kind gets its turn
        EXPECT_EQ(r.subtype, everyKind ? AztecCompact : AztecFullrange) << everyKind;
    }
}

TEST(SearchAttempt, NullRecordFails) {
    BarCodeReader e;
    const Frame f = render("X", 1, 5, 0);
    ASSERT_TRUE(f.gray);
    e.setGray(f.gray.get());
    EXPECT_FALSE(attemptAt(e, nullptr, f.centre, firstPassPlan()));
}

}  // namespace
