// SPDX-License-Identifier: Apache-2.0
// The read entry point on rendered frames: what it says against recognize,
// padded rows, corners in the frame, reader initialisation from a camera
// frame, and the structured-append combiner fed from frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "reader/StructuredAppendCombiner.h"
#include "reader/ZelBarcodeReader.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/ZintSymbol.h"

namespace {

using namespace ZELBarcodeReader;
using namespace vorlix_test;

// The frame's rows copied `pad` bytes apart beyond the width, the padding
// filled with a pattern that would spoil any read taking it for pixels.
std::vector<uint8_t> padded(const std::vector<uint8_t>& frame, int width, int height, int pad) {
    // With a pad of 0 the rows lie back to back and the result equals the frame.
    const int stride = width + pad;
    std::vector<uint8_t> out(static_cast<size_t>(stride) * height);
    // The whole buffer is filled first and the rows are copied over it, so just the padding keeps
    // the pattern. The order matters, as filling last would wipe out the picture. Values wrap at
    // 256: byte 7 gets 259 - 256 = 3.
    for (size_t k = 0; k < out.size(); ++k) out[k] = static_cast<uint8_t>(k * 37);
    for (int y = 0; y < height; ++y)
        std::copy_n(frame.begin() + static_cast<long>(y) * width, width, out.begin() + static_cast<long>(y) * stride);
    return out;
}

// The view points into the vector and owns nothing, so the vector must outlive every read of the
// view. The size is the vector's real length, not width times height, which lets tests describe
// views that do not fit.
ImageView viewOf(const std::vector<uint8_t>& data, int width, int height, int stride) {
    ImageView v;
    v.data = data.data();
    v.size = data.size();
    v.width = width;
    v.height = height;
    v.rowStride = stride;
    return v;
}

TEST(ReadFrames, ResultAgreesWithRecognizeAndTellsTheGeometry) {
    struct Case {
        const char* payload;
        int sizeOption;
        double angle;
        int pad;
        SymbolKind kind;
        int layers;
        int rotation;
        bool mirror;
    };
    // Size options 2, 3 and 4 give compact symbols with as many layers; options 6, 7 and 12 give
    // full-range symbols with four layers fewer than the option: 2, 3 and 8. Rotation counts
    // quarter turns, so 90 degrees is 1 and 270 is 3 for a symbol that is not mirrored.
    const Case cases[] = {
        {"COMPACT ONE", 2, 0, 0, SymbolKind::Compact, 2, 0, false},
        {"padded rows", 3, 90, 13, SymbolKind::Compact, 3, 1, false},
        {"Full range, turned half", 7, 180, 64, SymbolKind::FullRange, 3, 2, false},
        {"Full range, three quarters", 12, 270, 1, SymbolKind::FullRange, 8, 3, false},
        // turning a mirrored symbol clockwise turns its mirror image the other way
        {"mirrored compact", 4, 90, 3, SymbolKind::Compact, 4, 3, true},
        {"mirrored full range", 6, 0, 0, SymbolKind::FullRange, 2, 0, true},
    };
    auto reader = ZelBarcodeReader::create();
    for (const Case& c : cases) {
        ModuleMatrix m = encodeAztec(c.payload, c.sizeOption);
        // Mirrored before rendering, so the turn acts on the mirror image. Turning a mirrored
        // symbol by one quarter equals mirroring one turned by three, hence rotation 3 for the
        // mirrored case at 90 degrees.
        if (c.mirror) m = mirrorColumns(m);
        RenderOptions o;
        o.angleDeg = c.angle;
        o.moduleSize = 4;
        // Both shifts are larger than the 4-pixel tolerance used for the corners, so corners that
        // left them out would fail.
        o.offsetX = 7;
        o.offsetY = -5;
        const std::vector<uint8_t> frame = renderFrame(m, o);
        const std::vector<uint8_t> rows = padded(frame, o.width, o.height, c.pad);
        const ReadResult r = reader->read(viewOf(rows, o.width, o.height, o.width + c.pad));
        ASSERT_EQ(r.status, ReadStatus::Read) << c.payload;
        // recognize takes no stride and is given the tight frame, while read was given the padded
        // copy. Both must yield the same payload.
        EXPECT_EQ(reader->recognize(frame, o.width, o.height), c.payload);
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.payload);
        EXPECT_EQ(r.text, c.payload);
        EXPECT_EQ(r.symbologyIdentifier, "]z0") << c.payload;
        EXPECT_EQ(r.kind, c.kind) << c.payload;
        EXPECT_EQ(r.size, m.width) << c.payload;
        EXPECT_EQ(r.layers, c.layers) << c.payload;
        EXPECT_EQ(r.rotation, c.rotation) << c.payload;
        EXPECT_EQ(r.mirrored, c.mirror) << c.payload;
        EXPECT_GE(r.correctedCodewords, 0) << c.payload;
        // Reed-Solomon correction needs two check codewords for each wrong codeword at an unknown
        // place, so half the check count is the upper limit.
        EXPECT_LE(r.correctedCodewords, r.checkCodewords / 2) << c.payload;
        EXPECT_GT(r.dataCodewords, 0) << c.payload;
        // corner k of the symbol, as it reads, where the renderer put it,
        // within a module (the outer grid nodes are extrapolated)
        ASSERT_TRUE(r.cornersKnown) << c.payload;
        // Corners are measured in modules from the symbol's centre, with y downwards: top left,
        // top right, bottom right, bottom left. For a width of 19, e is 9.5.
        const double e = m.width / 2.0;
        const double symbolCorner[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
        for (int k = 0; k < 4; ++k) {
            double x = 0, y = 0;
            // The drawn matrix has its columns reversed when mirrored, so the corner that reads as
            // top left, at (-e, -e), was drawn at (e, -e). Negating x finds the place in the
            // picture.
            moduleToImage(m, o, c.mirror ? -symbolCorner[k][0] : symbolCorner[k][0], symbolCorner[k][1], x, y);
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].x, x, o.moduleSize) << c.payload << " corner " << k;
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].y, y, o.moduleSize) << c.payload << " corner " << k;
        }
    }
}

TEST(ReadFrames, NothingSeenAndBadViews) {
    auto reader = ZelBarcodeReader::create();
    // One flat gray value has no edges at all. The buffer is also reused by the views below, which
    // describe smaller or impossible images over it.
    const std::vector<uint8_t> blank(640 * 480, 220);
    const ReadResult r = reader->read(viewOf(blank, 640, 480, 640));
    EXPECT_EQ(r.status, ReadStatus::NothingFound);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_TRUE(r.symbologyIdentifier.empty());
    // no pixels: an empty result, as recognize gives for the same sizes
    struct Empty {
        int width, height;
    };
    for (const Empty e : {Empty{0, 10}, Empty{10, 0}, Empty{-1, 10}, Empty{10, -3}, Empty{0, 0}}) {
        // A width or height of zero or less must count as an image without pixels and give an
        // empty result. It must not reach the checks that throw, or these cases would raise an
        // error.
        ImageView v = viewOf(blank, e.width, e.height, 10);
        EXPECT_EQ(reader->read(v).status, ReadStatus::NothingFound) << e.width << "x" << e.height;
        EXPECT_EQ(reader->recognize(blank, e.width, e.height), "");
    }
    EXPECT_EQ(reader->read(ImageView{}).status, ReadStatus::NothingFound);
    // pixels that do not fit: one exception type, its text in the caller's terms
    struct Bad {
        int width, height, stride;
        size_t size;
        const char* text;
    };
    // Each of the first three rows breaks one rule by a single byte: a stride of 9 for 10 pixels,
    // 99 bytes for 100, 109 for 110. In the last row 2^30 times 2^30 is 2^60, too much for 32-bit
    // arithmetic; its 100 bytes are too few as well, but the pixel limit has to be reported first.
    const Bad bad[] = {
        {10, 10, 9, 100, "read: rowStride 9 is less than a row of 10 pixels (10 bytes)"},
        {10, 10, 10, 99, "read: 10 x 10 pixels with rows 10 bytes apart need 100 bytes; the image holds 99"},
        {11, 10, 11, 109, "read: 11 x 10 pixels with rows 11 bytes apart need 110 bytes; the image holds 109"},
        {1 << 30, 1 << 30, 1 << 30, 100, "read: 1073741824 x 1073741824 pixels are more than 2^31 - 1"},
    };
    for (const Bad& b : bad) {
        ImageView v = viewOf(blank, b.width, b.height, b.stride);
        // Replaces the vector's real 307200 bytes by the size under test, so the declared size
        // alone makes the image too short.
        v.size = b.size;
        // Caught by hand because the message itself is compared; EXPECT_THROW checks just the
        // type. If read returns normally, ADD_FAILURE reports it.
        try {
            reader->read(v);
            ADD_FAILURE() << "no error for " << b.text;
        } catch (const ReadError& e) {
            EXPECT_STREQ(e.what(), b.text);
        }
        // ReadError must also be catchable as std::invalid_argument, so callers that handle the
        // standard type keep working.
        EXPECT_THROW(reader->read(v), std::invalid_argument) << b.text;
        EXPECT_THROW(reader->readPhoto(v), ReadError) << b.text;
    }
    // Data is left unset while the sizes claim 16 pixels. This must throw, unlike the default view
    // above, which has no pixels to miss.
    ImageView none;
    none.width = 4;
    none.height = 4;
    none.rowStride = 4;
    try {
        reader->read(none);
        ADD_FAILURE() << "no error for null pixels";
    } catch (const ReadError& e) {
        EXPECT_STREQ(e.what(), "read: the image of 4 x 4 pixels has no data (null)");
    }
    // a colour row is its pixels times their bytes
    const ImageView rgb = ImageView::colour(PixelFormat::Rgb, blank.data(), blank.size(), Width{100}, Height{10},
                                            RowStride{200});
    // 100 RGB pixels take 300 bytes, more than the stride of 200. The same stride would do for 100
    // gray pixels, so this fails if the check leaves out the bytes per pixel.
    EXPECT_THROW(reader->read(rgb), ReadError);
}

TEST(ReadFrames, SymbolSeenButDataUnreadable) {
    ModuleMatrix m = encodeAztec("DAMAGED DATA LAYERS", 2);
    // the outer data layer gone: the mode message still reads
    for (int k = 0; k < m.width; ++k)
        for (int j : {0, 1, m.width - 2, m.width - 1}) {
            m.set(k, j, false);
            m.set(j, k, false);
        }
    RenderOptions o;
    o.moduleSize = 5;
    const std::vector<uint8_t> frame = renderFrame(m, o);
    auto reader = ZelBarcodeReader::create();
    const ReadResult r = reader->read(viewOf(frame, o.width, o.height, o.width));
    // NotReadable differs from NothingFound: the symbol was located and its mode message gave kind
    // and layers, but there are no bytes. recognize returns an empty string in either case and
    // cannot tell them apart.
    EXPECT_EQ(r.status, ReadStatus::NotReadable);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(r.kind, SymbolKind::Compact);
    EXPECT_EQ(r.layers, 2);
    EXPECT_EQ(reader->recognize(frame, o.width, o.height), "");
}

TEST(ReadFrames, ReaderInitialisationFromACameraFrame) {
    // Option 1 is a compact symbol with one layer and option 6 a full-range one with two, so both
    // kinds are tried with the flag.
    for (int sizeOption : {1, 6}) {
        AztecOptions a;
        a.readerInit = true;
        a.sizeOption = sizeOption;
        a.segments = {{0, "INIT 42"}};
        RenderOptions o;
        o.moduleSize = 5;
        const std::vector<uint8_t> frame = renderFrame(encodeAztecWith(a), o);
        auto reader = ZelBarcodeReader::create();
        const ReadResult r = reader->read(viewOf(frame, o.width, o.height, o.width));
        ASSERT_EQ(r.status, ReadStatus::Read) << sizeOption;
        EXPECT_TRUE(r.readerInit) << sizeOption;
        EXPECT_EQ(r.text, "INIT 42") << sizeOption;
        // recognize and recognizeRawData keep not reading it
        EXPECT_EQ(reader->recognize(frame, o.width, o.height), "") << sizeOption;
    }
}

// The parts are rendered and read once, and the same results are then added in three orders. The
// joined message must follow the index in each header and not the order of adding.
TEST(ReadFrames, StructuredAppendCombinerJoinsPartsInAnyOrder) {
    const std::string parts[] = {"Alpha ", "beta ", "GAMMA"};
    std::vector<ReadResult> read;
    auto reader = ZelBarcodeReader::create();
    for (int i = 0; i < 3; ++i) {
        AztecOptions a;
        // Part indexes start at 1, so array entry i becomes part i + 1.
        a.structIndex = i + 1;
        a.structCount = 3;
        a.structId = "MSG1";
        a.segments = {{0, parts[i]}};
        RenderOptions o;
        o.moduleSize = 5;
        const std::vector<uint8_t> frame = renderFrame(encodeAztecWith(a), o);
        read.push_back(reader->read(viewOf(frame, o.width, o.height, o.width)));
        ASSERT_EQ(read.back().status, ReadStatus::Read) << i;
    }
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        StructuredAppendCombiner joined;
        // Nothing is missing before the first part, since the count is not known yet. An empty
        // list therefore does not prove that the message is whole; that is what complete() is for.
        EXPECT_TRUE(joined.missing().empty());
        EXPECT_EQ(joined.add(read[static_cast<size_t>(order[0])]), StructuredAppendCombiner::Added::Accepted);
        // Adding the same result again is reported as a repeat and not as a conflict, as a camera
        // may deliver one part in several frames.
        EXPECT_EQ(joined.add(read[static_cast<size_t>(order[0])]), StructuredAppendCombiner::Added::Repeated);
        EXPECT_EQ(joined.add(read[static_cast<size_t>(order[1])]), StructuredAppendCombiner::Added::Accepted);
        EXPECT_FALSE(joined.complete());
        // For the order 2, 0, 1 the combiner holds parts 3 and 1 at this point, so the missing one
        // is order[2] + 1 = 2.
        EXPECT_EQ(joined.missing(), std::vector<int>{order[2] + 1});
        // Until the last part arrives bytes() stays empty; a partly joined message is not handed
        // out.
        EXPECT_TRUE(joined.bytes().empty());
        EXPECT_EQ(joined.add(read[static_cast<size_t>(order[2])]), StructuredAppendCombiner::Added::Accepted);
        EXPECT_TRUE(joined.complete());
        EXPECT_TRUE(joined.missing().empty());
        EXPECT_EQ(joined.text(), "Alpha beta GAMMA");
        const std::vector<unsigned char> bytes = joined.bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Alpha beta GAMMA");
        EXPECT_EQ(joined.id(), "MSG1");
    }
    // other IDs, other counts, conflicting repeats and non-parts are refused
    StructuredAppendCombiner joined;
    // This combiner holds part 1 of MSG1 throughout. Each result below is a copy of a good read
    // with one thing changed, so each refusal has a single cause.
    ASSERT_EQ(joined.add(read[0]), StructuredAppendCombiner::Added::Accepted);
    ReadResult otherId = read[1];
    otherId.structuredAppend.id = "MSG2";
    ReadResult otherCount = read[1];
    otherCount.structuredAppend.count = 4;
    ReadResult conflict = read[0];
    // Same ID, count and index as the stored part but one byte more, so a repeat has to be
    // recognised by its content and not by its index alone.
    conflict.bytes.push_back('!');
    ReadResult plain = read[1];
    plain.structuredAppend = {};
    EXPECT_EQ(joined.add(otherId), StructuredAppendCombiner::Added::OtherMessage);
    EXPECT_EQ(joined.add(otherCount), StructuredAppendCombiner::Added::OtherMessage);
    EXPECT_EQ(joined.add(conflict), StructuredAppendCombiner::Added::Conflict);
    EXPECT_EQ(joined.add(plain), StructuredAppendCombiner::Added::NotAPart);
    EXPECT_EQ(joined.add(ReadResult{}), StructuredAppendCombiner::Added::NotAPart);
    // Refused results must leave the state alone. Two of them carried index 2, and part 2 is still
    // missing.
    EXPECT_EQ(joined.missing(), (std::vector<int>{2, 3}));
}

}  // namespace

namespace {

TEST(ReadFrames, RunesFromCameraFrames) {
    auto reader = ZelBarcodeReader::create();
    struct Case {
        int value;
        double angle;
        bool mirror;
        int rotation;
    };
    std::vector<Case> cases;
    // Steps of 17 reach both ends of the range, 0 and 15 * 17 = 255, with 16 values. Each has two
    // equal nibbles, 0x11 or 0x22 for example; the turned cases add values with unequal ones.
    for (int value = 0; value < 256; value += 17) cases.push_back({value, 0, false, 0});
    cases.push_back({200, 90, false, 1});
    cases.push_back({201, 180, false, 2});
    cases.push_back({202, 270, false, 3});
    cases.push_back({203, 0, true, 0});
    cases.push_back({255, 90, true, 3});  // turning a mirror image turns it the other way
    for (const Case& c : cases) {
        AztecOptions a;
        a.runeValue = c.value;
        ModuleMatrix m = encodeAztecWith(a);
        if (c.mirror) m = mirrorColumns(m);
        RenderOptions o;
        o.moduleSize = 6;
        o.angleDeg = c.angle;
        o.offsetX = 9;
        const std::vector<uint8_t> frame = renderFrame(m, o);
        const ReadResult r = reader->read(viewOf(frame, o.width, o.height, o.width));
        const std::string what = "rune " + std::to_string(c.value) + " at " + std::to_string(c.angle);
        ASSERT_EQ(r.status, ReadStatus::Read) << what;
        EXPECT_EQ(r.kind, SymbolKind::Rune) << what;
        EXPECT_EQ(r.runeValue, c.value) << what;
        EXPECT_EQ(r.rotation, c.rotation) << what;
        EXPECT_EQ(r.mirrored, c.mirror) << what;
        EXPECT_EQ(r.symbologyIdentifier, "]zC") << what;
        // A rune carries its number in runeValue alone and has no message bytes.
        EXPECT_TRUE(r.bytes.empty()) << what;
        ASSERT_TRUE(r.cornersKnown) << what;
        // Half of the 11 modules of a rune, measured from its centre.
        const double e = 5.5;
        const double symbolCorner[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
        for (int k = 0; k < 4; ++k) {
            double x = 0, y = 0;
            moduleToImage(m, o, c.mirror ? -symbolCorner[k][0] : symbolCorner[k][0], symbolCorner[k][1], x, y);
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].x, x, o.moduleSize) << what << " corner " << k;
            EXPECT_NEAR(r.corners[static_cast<size_t>(k)].y, y, o.moduleSize) << what << " corner " << k;
        }
        // recognize and recognizeRawData keep not reading runes
        EXPECT_EQ(reader->recognize(frame, o.width, o.height), "") << what;
    }
}

// The reader has to tell a damaged compact symbol from a rune, although both have the same inner
// 11 modules. Reporting a rune here would turn a failed read into a false value.
TEST(ReadFrames, ACompactSymbolWithUnreadableDataIsNoRune) {
    // a 15-module compact symbol: its bullseye and mode ring are a rune's
    // size, its data layer lies where a rune has its quiet zone
    auto reader = ZelBarcodeReader::create();
    for (const char* payload : {"A", "RUNE?", "12"}) {
        ModuleMatrix m = encodeAztec(payload, 1);
        // Flips the outermost row, and the next line the outermost column. Their shared corner is
        // flipped twice and ends as it was, so 28 modules change. The inner 11 modules, at 2 to
        // 12, stay intact and the mode message is undamaged.
        for (int k = 0; k < m.width; ++k) m.set(k, 0, !m.at(k, 0));  // spoil the data
        for (int k = 0; k < m.width; ++k) m.set(0, k, !m.at(0, k));
        RenderOptions o;
        o.moduleSize = 6;
        const std::vector<uint8_t> frame = renderFrame(m, o);
        const ReadResult r = reader->read(viewOf(frame, o.width, o.height, o.width));
        // Just the two wrong outcomes are ruled out; the test does not fix which failure status is
        // reported.
        EXPECT_NE(r.kind, SymbolKind::Rune) << payload;
        EXPECT_NE(r.status, ReadStatus::Read) << payload;
    }
}

}  // namespace

namespace {

TEST(ReadFrames, LightOnDarkSymbolsReadAsRecognizeReadsThem) {
    auto reader = ZelBarcodeReader::create();
    const ModuleMatrix m = encodeAztec("LIGHT ON DARK", 3);
    RenderOptions o;
    o.moduleSize = 5;
    o.dark = 220;  // the modules light, the space between them dark
    o.light = 30;
    const std::vector<uint8_t> frame = renderFrame(m, o);
    // The text from recognize is checked against the payload before read is compared with it, so
    // two equally empty answers cannot pass for agreement.
    const std::string text = reader->recognize(frame, o.width, o.height);
    const ReadResult r = reader->read(viewOf(frame, o.width, o.height, o.width));
    ASSERT_EQ(text, "LIGHT ON DARK");
    ASSERT_EQ(r.status, ReadStatus::Read);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), text);
    EXPECT_EQ(r.text, text);
    EXPECT_TRUE(r.textExact);  // its content read as for a dark-on-light symbol
    EXPECT_TRUE(r.cornersKnown);
}

}  // namespace
