// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalCorpus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/common/Constants.h"
#include "core/record/BarCode.h"
#include "tests/support/FrameRenderer.h"
#include "tests/support/SymbolSheet.h"
#include "tests/support/ZintSymbol.h"
#include "tools/FrameImpairments.h"
#include "tools/LightImpairments.h"
#include "tools/PhotoCategories.h"

namespace vorlix_eval {
namespace {

using AztecCore::Barcode::BarCode;
using vorlix_test::ModuleMatrix;
using vorlix_test::RenderOptions;

// New categories go at the end: a frame's seed follows from its category's
// index, so inserting one would change every frame after it.
enum CategoryId {
    // The order carries meaning beyond the seeds: hasAztec and isLightCategory test ranges of
    // these indices, and kNames is indexed by them. In this first block the categories with an
    // Aztec symbol come before kNoNoise.
    kClean, kRotation, kMirrored, kPerspective, kBlur, kNoise, kLighting, kLowContrast,
    kSmallModules, kJpeg, kDamaged,
    kNoNoise, kNoGradient, kNoClutter, kNoDecoy, kNoQr, kNoDataMatrix,
    // added later, after the first table: the indices above keep their frames
    kShadow, kInverted, kBare, kPeriodic, kFaint, kThermal, kGlare, kNoTargets,
    // From here to the end each category holds an Aztec symbol, which hasAztec relies on.
    kTinyModules, kStrongBlur, kMotionBlur, kLargeModules, kAnywhere, kCylinder, kFewChecks,
    kSeveralFrames, kSeveralPhotos,
    // through a pinhole camera, in PhotoKind order
    kTablePage, kBentPage, kPreviewFrame, kDarkScreen, kLightOnDarkSmall, kCylinderLabel, kScreenPhoto,
    // Has to stay last, as it sizes kNames and bounds the searches.
    kCategoryCount
};
// makePhotoCategoryFrame gets the PhotoKind by subtracting kTablePage, so both enums must run in
// step. This checks their number, not their order.
static_assert(kCategoryCount - kTablePage == static_cast<int>(PhotoKind::Count), "one category per photo kind");
// Start of the second run of symbol categories. A category without a symbol added at the end would
// need hasAztec to leave it out.
constexpr int kFirstLaterAztec = kTinyModules;

// One name per CategoryId, in the same order. A missing one would be a null pointer, from which
// categories() cannot build a string. findCategory looks the names up by exact text, so changing
// one breaks callers that pass the old spelling.
const char* const kNames[kCategoryCount] = {
    "clean", "rotation", "mirrored", "perspective", "blur", "noise", "uneven lighting",
    "low contrast", "small modules", "jpeg", "damaged modules",
    "no symbol: noise", "no symbol: gradient", "no symbol: text clutter",
    "no symbol: bullseye decoy", "no symbol: QR Code", "no symbol: Data Matrix",
    "shadow edge", "inverted", "bare symbol", "periodic payload", "faint (20-30 levels)",
    "thermal dots and tint", "specular highlight", "no symbol: targets and logos",
    "2-3 px modules, any rotation", "blur 0.3-0.7 module", "motion blur", "modules 20-100 px",
    "anywhere in the frame", "cylinder 30-120 deg of arc",
    "compact 4 layers with few check codewords",
    "several symbols: frames", "several symbols: photographs",
    "page on a table, 30-60 deg of tilt", "bent page, 10-40 deg", "preview frame, 1.4-2.6 px off-centre",
    "dark-mode screen with moire and glare", "light on dark, 2-3 px", "cylinder 60-120 deg in perspective",
    "screen photo 4000x3000, 40-100 px"};

using AztecCore::Common::kPi;

// Scrambles a 64-bit value so that neighbouring inputs give unrelated outputs. Each step can be
// undone (xor with a shifted copy, multiplication by an odd constant), so two different inputs
// cannot give the same result.
uint64_t splitmix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A fresh distribution per call carries no state from one draw to the next, so a frame depends on
// the engine alone. The standard fixes the engine's numbers but not how a distribution maps them,
// so frames repeat only with the same standard library.
double uniform(std::mt19937_64& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Both ends are included, and `lo` must not exceed `hi`.
int uniformInt(std::mt19937_64& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool isCompact(int sizeOption) { return sizeOption <= 4; }

// Size 4 is compact with 4 layers, size 5 full-range with 1. The result indexes the BarCode tables
// below, so the size has to lie in 1 to 36.
int layersOf(int sizeOption) { return isCompact(sizeOption) ? sizeOption : sizeOption - 4; }

// Data and check codewords together; what is left after the data is what error correction can use.
int codewordCount(int sizeOption) {
    const int L = layersOf(sizeOption);
    return isCompact(sizeOption) ? BarCode::cwCountCompact[L] : BarCode::cwCountFull[L];
}

int codewordBits(int sizeOption) {
    const int L = layersOf(sizeOption);
    return isCompact(sizeOption) ? BarCode::cwBitsCompact[L] : BarCode::cwBitsFull[L];
}

enum PayloadKind { kText, kDigits, kBinary, kMixed, kKindCount };
const char* const kKindNames[kKindCount] = {"text", "digits", "binary", "mixed"};

// Any byte can appear in the binary and mixed kinds, zero included, so the payload has to be
// handled by its size and not as a C string.
std::string makePayload(PayloadKind kind, int length, std::mt19937_64& rng) {
    static const std::string text =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz .,-/:";
    static const std::string punct = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\r\n";
    std::string s;
    for (int i = 0; i < length; ++i) {
        switch (kind) {
        case kText: s.push_back(text[rng() % text.size()]); break;
        case kDigits: s.push_back(static_cast<char>('0' + rng() % 10)); break;
        case kBinary: s.push_back(static_cast<char>(rng() & 0xff)); break;
        default: {
            // One draw picks the class and a second the character: four in ten are text, three
            // digits, one punctuation and two any byte.
            const int r = static_cast<int>(rng() % 10);
            if (r < 4) s.push_back(text[rng() % text.size()]);
            else if (r < 7) s.push_back(static_cast<char>('0' + rng() % 10));
            else if (r < 8) s.push_back(punct[rng() % punct.size()]);
            else s.push_back(static_cast<char>(rng() & 0xff));
        }
        }
    }
    return s;
}

// A matrix with what it encodes. `payload` is the text after any shortening, so it is what a
// reader has to return. An empty matrix means that zint refused.
struct Symbol {
    ModuleMatrix matrix;
    int sizeOption = 0;
    std::string payload;
    std::string description;
};

// A libzint symbol of the given size, a random payload kind and length and
// a random error-correction level.
Symbol makeSymbol(int sizeOption, std::mt19937_64& rng) {
    Symbol s;
    s.sizeOption = sizeOption;
    const PayloadKind kind = static_cast<PayloadKind>(rng() % kKindCount);
    const int ecc = uniformInt(rng, 1, 4);
    // Rough averages per payload kind, only good enough to aim at a length; the loop below settles
    // whether the payload fits.
    static const double bitsPerChar[kKindCount] = {5.5, 3.5, 8.5, 7.0};
    const double capacity = codewordCount(sizeOption) * codewordBits(sizeOption);
    // For 76 codewords of 8 bits the capacity is 608 bits; digits at a share of 0.5 give 608 * 0.5
    // / 3.5, so 86 characters. At least one character is made.
    int length = std::max(1, static_cast<int>(uniform(rng, 0.05, 0.6) * capacity / bitsPerChar[kind]));
    std::string payload = makePayload(kind, length, rng);
    ModuleMatrix m = vorlix_test::encodeAztec(payload, sizeOption, ecc);
    // too long for this size with this level: shorten
    while (m.empty() && payload.size() > 1) {
        // Halving reaches a fitting length in a few encodes and draws no random numbers. If even
        // one byte is refused the matrix stays empty, and callers check for that.
        payload.resize(payload.size() / 2);
        m = vorlix_test::encodeAztec(payload, sizeOption, ecc);
    }
    s.matrix = m;
    s.payload = payload;
    char text[160];
    std::snprintf(text, sizeof text, "size %d (%s, %d layers, %dx%d), ecc level %d, %s %zu bytes",
                  sizeOption, isCompact(sizeOption) ? "compact" : "full-range", layersOf(sizeOption),
                  m.width, m.height, ecc, kKindNames[kind], payload.size());
    s.description = text;
    return s;
}

// A compact 4-layer symbol (76 codewords) with 12-17 check codewords
// (16-22 %): what little correction there is must not be spent on sampling
// errors. Fewer cannot be: the mode message counts at most 64 data
// codewords (libzint writes the count wrapped when the payload needs more).
Symbol makeFewChecksSymbol(std::mt19937_64& rng) {
    constexpr int sizeOption = 4, minChecks = 12, maxChecks = 17;
    Symbol s;
    s.sizeOption = sizeOption;
    const PayloadKind kind = static_cast<PayloadKind>(rng() % kKindCount);
    const int total = codewordCount(sizeOption);
    // With 76 codewords this asks for 59 to 64 data codewords, up to the most the mode message can
    // count.
    const int wantedData = total - uniformInt(rng, minChecks, maxChecks);
    // Drawn in full before the search, so the random numbers used do not depend on where the
    // search stops.
    const std::string longest = makePayload(kind, 400, rng);
    // the shortest prefix that needs the wanted data codewords (the count
    // grows with the length up to where it wraps)
    int data = 0;
    for (size_t length = 1; length <= longest.size() && data < wantedData; ++length) {
        const ModuleMatrix m = vorlix_test::encodeAztec(longest.substr(0, length), sizeOption, 1);
        // A refused prefix counts as -1, below any `data`, so it ends the loop just as a wrapped
        // count does. The last good prefix, its matrix and its count are then kept together.
        const int stated = m.empty() ? -1 : statedDataCodewords(m, true);
        if (stated < data) break;
        s.payload = longest.substr(0, length);
        s.matrix = m;
        data = stated;
    }
    char text[160];
    std::snprintf(text, sizeof text, "size %d (compact, 4 layers, %dx%d), %d of %d codewords check, %s %zu bytes",
                  sizeOption, s.matrix.width, s.matrix.height, total - data, total, kKindNames[kind], s.payload.size());
    s.description = text;
    return s;
}

// The smallest usual camera frame that holds `extent` pixels across with
// some margin; 0 when even the largest does not.
bool pickFrame(double extent, int& width, int& height) {
    // Only the height is tested, since each size is wider than tall. An extent of 600 passes 456
    // (95 % of 480) and fits 684, so it gets 1280 x 720. Above 1026 the result is false and the
    // caller's width and height are left as they were.
    static const int sizes[3][2] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (const auto& s : sizes)
        if (extent <= 0.95 * s[1]) {
            width = s[0];
            height = s[1];
            return true;
        }
    return false;
}

// Appends to the description, so it has to run after the frame size and module size are final.
void describeRender(const RenderOptions& o, std::string& d) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "; %dx%d frame, %.2f px modules, angle %.1f, tilt %.1f/%.1f, offset %.0f/%.0f, "
                  "blur %.2f, noise %.1f, dark/light %d/%d",
                  o.width, o.height, o.moduleSize, o.angleDeg, o.tiltX, o.tiltY, o.offsetX,
                  o.offsetY, o.blurSigma, o.noiseSigma, o.dark, o.light);
    d += text;
}

std::vector<unsigned char> toFrame(const std::vector<uint8_t>& pixels) {
    return std::vector<unsigned char>(pixels.begin(), pixels.end());
}

// One or two characters repeated to fill 30-90 % of the symbol: runs that
// repeat with the period of the reference grid or of the codewords.
Symbol makePeriodicSymbol(int sizeOption, std::mt19937_64& rng) {
    static const char* const units[] = {"1", "7", "0", "A", "a", " ", "AB", "12", "\x00", "\xff",
                                        "\x55\xaa", "\xaa", "\x01", ".", "Z9"};
    // Lengths are listed separately because a unit may be a zero byte, which strlen would count as
    // empty. Both arrays must keep the same order and number of entries.
    static const size_t unitLengths[] = {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 2};
    const size_t u = rng() % (sizeof unitLengths / sizeof unitLengths[0]);
    const std::string unit(units[u], unitLengths[u]);
    const int ecc = uniformInt(rng, 1, 4);
    const double capacity = codewordCount(sizeOption) * codewordBits(sizeOption);
    // digits pack into 4 bits, letters 5, bytes 8 and more
    const double bitsPerChar = unit[0] >= '0' && unit[0] <= '9' ? 4.0 : (unit[0] & 0x80) || unit[0] < 32 ? 8.5 : 5.5;
    const int length = std::max(1, static_cast<int>(uniform(rng, 0.3, 0.9) * capacity / bitsPerChar));
    std::string payload;
    while (static_cast<int>(payload.size()) < length) payload += unit;
    Symbol s;
    s.sizeOption = sizeOption;
    ModuleMatrix m = vorlix_test::encodeAztec(payload, sizeOption, ecc);
    while (m.empty() && payload.size() > unit.size()) {
        // Cuts to three quarters, rounded down to whole units and no less than one: 10 bytes of a
        // 2-byte unit become 6. The size shrinks on each pass, so the loop ends.
        payload.resize(std::max(unit.size(), payload.size() * 3 / 4 / unit.size() * unit.size()));
        m = vorlix_test::encodeAztec(payload, sizeOption, ecc);
    }
    s.matrix = m;
    s.payload = payload;
    char text[160];
    std::snprintf(text, sizeof text, "size %d (%s, %d layers, %dx%d), ecc level %d, unit %zu of %zu bytes repeated",
                  sizeOption, isCompact(sizeOption) ? "compact" : "full-range", layersOf(sizeOption),
                  m.width, m.height, ecc, unit.size(), payload.size());
    s.description = text;
    return s;
}

// The range from kShadow to kGlare; kNoTargets, the next index, holds no symbol. These categories
// share the 3-10 px module range in makeAztecFrame.
bool isLightCategory(int category) { return category >= kShadow && category < kNoTargets; }

// A frame through the pinhole camera: the symbol as makeAztecFrame makes it.
Frame makePhotoCategoryFrame(int category, int index, std::mt19937_64& rng) {
    // Relies on the photo categories standing in PhotoKind order from kTablePage on.
    const auto kind = static_cast<PhotoKind>(category - kTablePage);
    const Symbol sym = makeSymbol(photoSizeOption(kind, index, category), rng);
    Frame f;
    f.hasAztec = true;
    f.payload = sym.payload;
    f.description = sym.description;
    // Nothing is drawn without a symbol; the frame goes back with its description saying why.
    if (sym.matrix.empty()) {
        f.description += "; not encoded";
        return f;
    }
    drawPhotoFrame(kind, sym.matrix, rng, f);
    return f;
}

// Picks a symbol, sets the render options for the condition, fits the frame size, renders, and
// then applies the effects that work on finished pixels. All randomness comes from `rng` in
// sequence, so adding, dropping or moving a draw changes what follows it in the frame.
Frame makeAztecFrame(int category, int index, std::mt19937_64& rng) {
    if (category >= kTablePage) return makePhotoCategoryFrame(category, index, rng);
    // a stride prime to 36 walks every size once in 36 frames, each category from elsewhere
    const int sizeOption = 1 + (index * 7 + category * 5) % 36;
    // makeFewChecksSymbol uses size 4 whatever `sizeOption` says. The only later use of
    // `sizeOption` is in the damage case, which that category does not reach.
    Symbol sym = category == kPeriodic    ? makePeriodicSymbol(sizeOption, rng)
                 : category == kFewChecks ? makeFewChecksSymbol(rng)
                                          : makeSymbol(sizeOption, rng);
    Frame f;
    f.hasAztec = true;
    f.payload = sym.payload;
    f.description = sym.description;
    if (sym.matrix.empty()) {  // zint refused even one byte: cannot happen for valid sizes
        f.description += "; not encoded";
        return f;
    }

    RenderOptions o;
    // These four draws are made for all categories that get here, even where a case below replaces
    // the value, so the draws after them stay in place.
    o.seed = static_cast<uint32_t>(rng());
    o.moduleSize = uniform(rng, 3.5, 6.0);
    o.offsetX = uniform(rng, -15, 15);
    o.offsetY = uniform(rng, -15, 15);
    double spread = 1.0;  // bounding box growth from rotation and tilt
    int damage = 0;
    int jpegQuality = 0;
    double lightingGain = 0, glare = 0;
    double motionLength = 0, motionAngle = 0;
    bool largeModules = false, anywhere = false;
    // the later categories: 3-10 px modules, the existing conditions for the inverted ones
    int condition = category;
    // For inverted frames `condition` becomes one of the older categories while `category` stays
    // kInverted. Code below tests `condition` for how the symbol is drawn and `category` for what
    // belongs to the category itself. Some of these cases set a module size of their own over the
    // one drawn here.
    if (isLightCategory(category)) {
        o.moduleSize = uniform(rng, 3.0, 10.0);
        if (category == kInverted) {
            static const int kConditions[] = {kClean, kRotation, kMirrored, kPerspective, kBlur, kNoise,
                                              kLighting, kLowContrast, kJpeg, kDamaged};
            condition = kConditions[rng() % (sizeof kConditions / sizeof kConditions[0])];
            f.description += std::string("; inverted, ") + kNames[condition];
        }
    }
    const int cells = 5;  // thermal dots: sub-cells per module
    switch (condition) {
    case kClean:
        o.moduleSize = uniform(rng, 3.5, 7.0);
        break;
    case kRotation:
        o.angleDeg = uniform(rng, 0, 360);
        break;
    case kMirrored:
        // Mirrors the modules before rendering, so rotation, offset and noise apply to the
        // mirrored symbol as to any other.
        sym.matrix = vorlix_test::mirrorColumns(sym.matrix);
        o.angleDeg = 90.0 * uniformInt(rng, 0, 3);
        // A separate statement fixes the order of the two draws; as operands of one sum they could
        // be evaluated in either order.
        o.angleDeg += uniform(rng, -5, 5);
        break;
    case kPerspective: {
        // One tilt in a random direction, split over the two axes: 20 degrees at a direction of 60
        // gives 10 and 17.3.
        const double tilt = uniform(rng, 10, 35), dir = uniform(rng, 0, 2 * kPi);
        o.tiltX = tilt * std::cos(dir);
        o.tiltY = tilt * std::sin(dir);
        o.angleDeg = uniform(rng, -10, 10);
        // Allowance for the near side of a tilted symbol growing; it multiplies the rotation's
        // growth below.
        spread = 1.25;
        break;
    }
    case kBlur:
        // Scaled by the module, so the blur is equally hard at any size: 0.3 at 5 px modules is a
        // sigma of 1.5 px.
        o.blurSigma = o.moduleSize * uniform(rng, 0.15, 0.45);
        break;
    case kNoise:
        o.noiseSigma = uniform(rng, 6, 30);
        break;
    case kLighting:
        // A value above zero is also the switch that turns the effect on after rendering; the
        // motion length and JPEG quality work the same way.
        lightingGain = uniform(rng, 0.3, 0.7);
        glare = uniform(rng, 0, 60);
        break;
    case kLowContrast: {
        const int diff = uniformInt(rng, 20, 50), mid = uniformInt(rng, 60, 190);
        // Light is set from dark, so an odd difference is kept whole: 25 around 100 gives 88 and
        // 113. Over the drawn ranges the levels stay between 35 and 215.
        o.dark = mid - diff / 2;
        o.light = o.dark + diff;
        o.noiseSigma = 2;
        break;
    }
    case kSmallModules:
        o.moduleSize = uniform(rng, 2.0, 3.0);
        break;
    case kFaint: {
        // As for low contrast, with the narrower difference; dark stays at 45 or above and light
        // at 205 or below.
        const int diff = uniformInt(rng, 20, 30), mid = uniformInt(rng, 60, 190);
        o.dark = mid - diff / 2;
        o.light = o.dark + diff;
        o.noiseSigma = 2;
        break;
    }
    case kThermal:
        // Sets only the paper, ink and softness; the dots and the tint are made at rendering time
        // below.
        o.dark = uniformInt(rng, 30, 90);
        o.light = uniformInt(rng, 200, 240);
        o.blurSigma = uniform(rng, 0.3, 0.8);
        o.noiseSigma = uniform(rng, 1, 4);
        break;
    case kTinyModules:
        o.moduleSize = uniform(rng, 2.0, 3.0);
        o.angleDeg = uniform(rng, 0, 360);
        break;
    case kStrongBlur:
        o.moduleSize = uniform(rng, 3.5, 6.0);
        o.blurSigma = o.moduleSize * uniform(rng, 0.3, 0.7);
        break;
    case kMotionBlur:
        // hand shake: a short straight path at any angle over a mild focus blur
        motionLength = uniform(rng, 1, 8);
        motionAngle = uniform(rng, 0, 180);
        o.blurSigma = o.moduleSize * uniform(rng, 0.05, 0.2);
        o.angleDeg = uniform(rng, -10, 10);
        break;
    case kLargeModules:
        // The module size is chosen below, once the rotation's growth is known; the one drawn
        // above is replaced.
        largeModules = true;
        o.offsetX = o.offsetY = 0;
        o.angleDeg = uniform(rng, -10, 10);
        o.supersample = 2;  // edges matter little at this size
        break;
    case kAnywhere:
        // The frame and the offsets are chosen below, when the symbol's extent is known.
        anywhere = true;
        o.angleDeg = uniform(rng, 0, 360);
        break;
    case kCylinder:
        // a label on a bottle or can: upright or lying, the light falling off to the sides
        o.cylinderArcDeg = uniform(rng, 30, 120);
        o.shading = uniform(rng, 0.2, 0.6);
        o.angleDeg = 90.0 * uniformInt(rng, 0, 1);
        o.angleDeg += uniform(rng, -10, 10);
        break;
    case kFewChecks: {
        // clean, but at any angle and under perspective half of the time
        o.moduleSize = uniform(rng, 3.0, 12.0);
        o.angleDeg = uniform(rng, 0, 360);
        // Half of the frames stay flat and keep a spread of 1 before rotation.
        if (rng() % 2) {
            const double tilt = uniform(rng, 10, 35), dir = uniform(rng, 0, 2 * kPi);
            o.tiltX = tilt * std::cos(dir);
            o.tiltY = tilt * std::sin(dir);
            spread = 1.25;
        }
        break;
    }
    case kJpeg:
        o.moduleSize = uniform(rng, 3.0, 5.0);
        jpegQuality = uniformInt(rng, 10, 50);
        break;
    case kDamaged: {
        // Reed-Solomon corrects half the check codewords; a module is one bit of one codeword
        const int data = statedDataCodewords(sym.matrix, isCompact(sizeOption));
        // With 60 data codewords of 76 the correction can repair (76 - 60) / 2 = 8. A share of
        // 0.75 then asks for 6 damaged modules, so the frame stays within what a reader can
        // correct. When no data count can be read the capacity is 0 and no damage is asked for.
        const int capacity = data > 0 ? std::max(0, (codewordCount(sizeOption) - data) / 2) : 0;
        const int wanted = capacity > 0 ? std::max(1, static_cast<int>(capacity * uniform(rng, 0.5, 1.0))) : 0;
        damage = damageDataModules(sym.matrix, isCompact(sizeOption), wanted, rng);
        break;
    }
    default: break;
    }
    const double a = o.angleDeg * kPi / 180.0;
    // The upright box around a turned square grows by |cos| + |sin|: nothing at 0 degrees, 1.41 at
    // 45.
    spread *= std::fabs(std::cos(a)) + std::fabs(std::sin(a));
    const int symbolSide = std::max(sym.matrix.width, sym.matrix.height);
    const double side = symbolSide + 8.0;  // with quiet zone
    // The frame is centred, so moving the symbol by d needs d more on both sides, though only one
    // side uses it.
    const double margin = 2 * std::max(std::fabs(o.offsetX), std::fabs(o.offsetY));
    double bareMargin = 0;
    if (category == kBare) {
        // the frame is the symbol with 0-1 module of light around it, as encoders write it
        bareMargin = 0.5 * uniformInt(rng, 0, 2);
        o.offsetX = o.offsetY = 0;
        const double extent = (symbolSide + 2 * bareMargin) * o.moduleSize;
        // Caps the frame at 1080 px by shrinking the modules: 151 modules with a margin of 1 on
        // each side come to 7.06 px.
        if (extent > 1080) o.moduleSize = 1080 / (symbolSide + 2 * bareMargin);
        o.width = o.height = static_cast<int>(std::lround((symbolSide + 2 * bareMargin) * o.moduleSize));
    } else if (largeModules) {
        // a frame of the three, then modules of 20-100 px as far as the symbol fits
        static const int sizes[3][2] = {{1280, 720}, {1920, 1080}, {4000, 3000}};
        // Moves up from the drawn frame until 20 px modules fit, or to the largest one.
        int pick = uniformInt(rng, 0, 2);
        while (pick < 2 && 0.95 * sizes[pick][1] / (side * spread) < 20) ++pick;
        o.width = sizes[pick][0];
        o.height = sizes[pick][1];
        const double fit = 0.95 * o.height / (side * spread);
        // When not even the largest frame takes 20 px, the symbol gets the size that fits: 159
        // modules with quiet zone, turned 10 degrees, come to about 15.5 px on 4000 x 3000.
        o.moduleSize = fit < 20 ? fit : uniform(rng, 20, std::min(100.0, fit));
    } else if (anywhere) {
        // any usual frame; the centre up to 40 % of the frame size off the
        // frame centre, as far as the symbol stays inside
        static const int sizes[3][2] = {{640, 480}, {1280, 720}, {1920, 1080}};
        int pick = uniformInt(rng, 0, 2);
        while (pick < 2 && side * o.moduleSize * spread > 0.8 * sizes[pick][1]) ++pick;
        o.width = sizes[pick][0];
        o.height = sizes[pick][1];
        // Uses 80 % of the height, where the other frames use 95 %, to leave the symbol room to
        // move.
        o.moduleSize = std::min(o.moduleSize, 0.8 * o.height / (side * spread));
        const double half = side * o.moduleSize * spread / 2;
        // The distance the centre may move before the box touches the border. It is held at zero
        // or more because clamp needs its low bound not above its high one.
        const double roomX = std::max(0.0, o.width / 2.0 - half), roomY = std::max(0.0, o.height / 2.0 - half);
        // On a 1280 px width with a half extent of 300 the room is 340, so a draw of 0.4, or 512
        // px, ends at 340.
        o.offsetX = std::clamp(uniform(rng, -0.4, 0.4) * o.width, -roomX, roomX);
        o.offsetY = std::clamp(uniform(rng, -0.4, 0.4) * o.height, -roomY, roomY);
    } else if (!pickFrame(side * o.moduleSize * spread + margin, o.width, o.height)) {
        // the largest frame, with the modules shrunk to fit
        o.width = 1920;
        o.height = 1080;
        // Solves the fit for the module size: with a margin of 30 and 159 modules across, (1026 -
        // 30) / 159 = 6.26 px.
        o.moduleSize = (0.95 * 1080 - margin) / (side * spread);
    }
    // Runs after the frame and module size are settled, so the text gives the values really
    // rendered.
    describeRender(o, f.description);
    std::vector<uint8_t> pixels;
    if (condition == kThermal) {
        const double coverage = uniform(rng, 0.55, 0.9), missing = uniform(rng, 0.01, 0.05);
        // The dot matrix has `cells` sub-cells to a module side, so dividing the module size keeps
        // the symbol's size in the image: a 5 px module becomes five cells of 1 px. Blur and
        // offsets are in pixels and need no change.
        RenderOptions fine = o;
        fine.moduleSize = o.moduleSize / cells;
        pixels = vorlix_test::renderFrame(thermalDots(sym.matrix, cells, coverage, missing, rng, &f.printed), fine);
        // The tint is laid on the rendered pixels, so it covers the background as well as the
        // symbol.
        const double period = uniform(rng, 4, 12), angle = uniform(rng, 20, 70);
        const int depth = uniformInt(rng, 10, 40);
        applyTint(pixels, o.width, o.height, period, angle, depth);
        char t[128];
        std::snprintf(t, sizeof t, "; dots cover %.0f %%, %.1f %% missing, tint every %.1f px at %.0f deg, %d levels",
                      100 * coverage, 100 * missing, period, angle, depth);
        f.description += t;
    } else {
        pixels = vorlix_test::renderFrame(sym.matrix, o);
        // The matrix as drawn, after any mirroring or damage, which can differ from what zint
        // encoded.
        f.printed = sym.matrix;
    }
    // Asks the renderer's own mapping for the middle of the symbol, so the recorded centre follows
    // the same geometry as the pixels.
    vorlix_test::moduleToImage(sym.matrix, o, 0, 0, f.centreX, f.centreY);
    f.moduleSize = o.moduleSize;
    char text[160];
    if (category == kBare) {
        std::snprintf(text, sizeof text, "; bare, %.1f module margin", bareMargin);
        f.description += text;
    }
    // The size without quiet zone; the shadow and the highlight are placed relative to it, so they
    // land on the symbol at any module size.
    const double symbolPx = symbolSide * o.moduleSize;
    const double cx = o.width / 2.0 + o.offsetX, cy = o.height / 2.0 + o.offsetY;
    if (category == kShadow) {
        const double along = uniform(rng, -0.4, 0.4) * symbolPx, angle = uniform(rng, 0, 180);
        const double softness = uniform(rng, 0, 8), depth = uniform(rng, 0.25, 0.6);
        // Direction across the edge. The edge is shifted along it, so `along` is the edge's
        // distance from the symbol centre: at angle 0 the point moves in y only.
        const double n = (angle + 90) * kPi / 180.0;
        applyShadowEdge(pixels, o.width, o.height, cx + along * std::cos(n), cy + along * std::sin(n), angle,
                        softness, depth);
        std::snprintf(text, sizeof text, "; shadow edge %.0f px from the centre at %.0f deg, soft %.1f px, depth %.2f",
                      along, angle, softness, depth);
        f.description += text;
    }
    if (category == kGlare) {
        const double share = uniform(rng, 0.05, 0.25), aspect = uniform(rng, 1.0, 4.0);
        const double area = share * symbolPx * symbolPx;  // the washed-out core
        // Solves pi * 0.64 * rx * ry = area with rx = aspect * ry. A 200 px symbol with share 0.1
        // has an area of 4000; aspect 2 then gives ry = 31.5 and rx = 63.
        const double ry = std::sqrt(area / (kPi * 0.64 * aspect)), rx = aspect * ry;
        const double hx = cx + uniform(rng, -0.35, 0.35) * symbolPx, hy = cy + uniform(rng, -0.35, 0.35) * symbolPx;
        const double strength = uniform(rng, 0.6, 0.9);
        applyHighlight(pixels, o.width, o.height, hx, hy, rx, ry, uniform(rng, 0, 180), strength);
        std::snprintf(text, sizeof text, "; highlight over %.0f %% of the symbol at %.0f/%.0f, strength %.2f", 100 * share,
                      hx - cx, hy - cy, strength);
        f.description += text;
    }
    // Applied to the rendered frame, so the noise already in it is smeared too.
    if (motionLength > 0) {
        applyMotionBlur(pixels, o.width, o.height, motionLength, motionAngle);
        std::snprintf(text, sizeof text, "; motion blur %.1f px at %.0f deg", motionLength, motionAngle);
        f.description += text;
    }
    if (o.cylinderArcDeg > 0) {
        std::snprintf(text, sizeof text, "; cylinder arc %.0f deg, shading %.2f", o.cylinderArcDeg, o.shading);
        f.description += text;
    }
    if (o.blurSigma > 0 && o.moduleSize > 0) {
        std::snprintf(text, sizeof text, "; blur %.2f module", o.blurSigma / o.moduleSize);
        f.description += text;
    }
    if (lightingGain > 0) {
        // Comes before the JPEG step, so that the compression works on the lit image, as in a
        // camera.
        applyUnevenLighting(pixels, o.width, o.height, lightingGain, glare, rng);
        std::snprintf(text, sizeof text, "; lighting gain %.2f glare %.0f", lightingGain, glare);
        f.description += text;
    }
    if (jpegQuality > 0) {
        // A failed round trip is noted in the description and does not stop the frame.
        const bool ok = jpegRoundTrip(pixels, o.width, o.height, jpegQuality);
        std::snprintf(text, sizeof text, "; jpeg quality %d%s", jpegQuality, ok ? "" : " (failed)");
        f.description += text;
    }
    if (condition == kDamaged) {
        std::snprintf(text, sizeof text, "; %d modules damaged", damage);
        f.description += text;
    }
    // Last of the effects, so it turns the finished image, with its noise and compression traces,
    // light on dark.
    if (category == kInverted) invertFrame(pixels);
    f.width = o.width;
    f.height = o.height;
    f.pixels = toFrame(pixels);
    return f;
}

// Either size with equal chance, from one bit of the engine.
void pickCameraFrame(std::mt19937_64& rng, int& width, int& height) {
    if (rng() & 1) {
        width = 640;
        height = 480;
    } else {
        width = 1280;
        height = 720;
    }
}

// Fills a half-open box, x1 and y1 excluded, cut to the frame. Callers may pass boxes that hang
// over an edge; an empty or reversed box paints nothing.
void fillRect(std::vector<uint8_t>& g, int W, int H, int x0, int y0, int x1, int y1, uint8_t v) {
    for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(W, x1); ++x) g[static_cast<size_t>(y) * W + x] = v;
}

// Fine Gaussian noise or coarse random blocks about the size of modules.
std::vector<uint8_t> noiseFrame(int W, int H, std::mt19937_64& rng, std::string& d) {
    std::vector<uint8_t> g(static_cast<size_t>(W) * H);
    // One bit chooses between the two looks, and each writes its own settings to `d`.
    if (rng() & 1) {
        const double mean = uniform(rng, 60, 200), sigma = uniform(rng, 20, 70);
        std::normal_distribution<double> n(mean, sigma);
        // Values outside 0 to 255 would wrap in the cast, so they are clamped first. lround
        // returns long, hence the long bounds.
        for (auto& v : g) v = static_cast<uint8_t>(std::clamp(std::lround(n(rng)), 0L, 255L));
        char t[64];
        std::snprintf(t, sizeof t, "gaussian noise mean %.0f sigma %.0f", mean, sigma);
        d = t;
    } else {
        const int block = uniformInt(rng, 2, 8);
        // Blocks in the last row and column may reach past the frame; fillRect cuts them.
        for (int y = 0; y < H; y += block)
            for (int x = 0; x < W; x += block)
                fillRect(g, W, H, x, y, x + block, y + block, (rng() & 1) ? 30 : 220);
        d = "random blocks of " + std::to_string(block) + " px";
    }
    return g;
}

// Linear and radial ramps, and concentric square or round rings around the
// frame centre (the nearest thing to a bullseye without one).
std::vector<uint8_t> gradientFrame(int W, int H, std::mt19937_64& rng, std::string& d) {
    std::vector<uint8_t> g(static_cast<size_t>(W) * H);
    const int kind = uniformInt(rng, 0, 3);
    const double cx = W / 2.0 + uniform(rng, -20, 20), cy = H / 2.0 + uniform(rng, -20, 20);
    // Direction and period are drawn for all four kinds, though each uses at most one, so the same
    // number of draws is made whatever the kind.
    const double dir = uniform(rng, 0, 2 * kPi), period = uniform(rng, 6, 40);
    const double lo = uniform(rng, 0, 100), hi = uniform(rng, 150, 255);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double t;
            const double dx = x - cx, dy = y - cy;
            // `t` is the brightness between `lo` and `hi`. The larger of |dx| and |dy| gives
            // square rings, the plain distance round ones, and the cosine makes their edges soft.
            switch (kind) {
            case 0: t = 0.5 + (dx * std::cos(dir) + dy * std::sin(dir)) / (W + H); break;
            case 1: t = std::hypot(dx, dy) / std::hypot(W / 2.0, H / 2.0); break;
            case 2: t = 0.5 + 0.5 * std::cos(2 * kPi * std::max(std::fabs(dx), std::fabs(dy)) / period); break;
            default: t = 0.5 + 0.5 * std::cos(2 * kPi * std::hypot(dx, dy) / period); break;
            }
            // The ramps can run slightly past 1 in a corner because the centre is moved off the
            // middle; the clamp catches that.
            g[static_cast<size_t>(y) * W + x] =
                static_cast<uint8_t>(std::clamp(std::lround(lo + (hi - lo) * t), 0L, 255L));
        }
    static const char* const kinds[4] = {"linear ramp", "radial ramp", "square rings", "round rings"};
    char t[96];
    std::snprintf(t, sizeof t, "%s, period %.1f px, %.0f..%.0f", kinds[kind], period, lo, hi);
    d = t;
    return g;
}

// Lines of glyph-like strokes, a few boxes and rules, as on a printed page.
std::vector<uint8_t> clutterFrame(int W, int H, std::mt19937_64& rng, std::string& d) {
    const uint8_t paper = static_cast<uint8_t>(uniformInt(rng, 180, 240));
    const uint8_t ink = static_cast<uint8_t>(uniformInt(rng, 10, 80));
    std::vector<uint8_t> g(static_cast<size_t>(W) * H, paper);
    const int glyph = uniformInt(rng, 6, 30);
    // The smallest glyphs would give zero width, as 6 / 8 does, so a stroke is at least one pixel.
    const int stroke = std::max(1, glyph / uniformInt(rng, 5, 8));
    // Each line starts one and a half glyph heights below the last, plus a random gap; a line that
    // would not fit whole is left out.
    for (int y = uniformInt(rng, 0, glyph); y + glyph < H; y += glyph + glyph / 2 + uniformInt(rng, 0, glyph)) {
        int x = uniformInt(rng, 0, 3 * glyph);
        while (x + glyph < W) {
            const int word = uniformInt(rng, 1, 9);
            for (int c = 0; c < word && x + glyph < W; ++c) {
                // Between 40 and 80 % of the glyph height. Strokes are at most a fifth of it, or 1
                // px, so `w - stroke` below stays a valid upper bound for uniformInt.
                const int w = glyph * uniformInt(rng, 4, 8) / 10;
                for (int s = uniformInt(rng, 1, 3); s > 0; --s) {
                    if (rng() & 1) {  // vertical stroke, its right edge drawn first as the frames were first made
                        const int right = x + uniformInt(rng, 0, w - stroke) + stroke;
                        // Where the left edge falls at or beyond the right one, the box is empty
                        // and no stroke appears.
                        fillRect(g, W, H, x + uniformInt(rng, 0, w - stroke), y, right, y + glyph, ink);
                    } else {
                        const int yy = y + uniformInt(rng, 0, glyph - stroke);
                        fillRect(g, W, H, x, yy, x + w, yy + stroke, ink);
                    }
                }
                x += w + stroke + 1;
            }
            x += glyph;
        }
    }
    for (int b = uniformInt(rng, 0, 4); b > 0; --b) {  // boxes and rules
        const int x0 = uniformInt(rng, 0, W - 1), y0 = uniformInt(rng, 0, H - 1);
        const int x1 = x0 + uniformInt(rng, 20, W / 2), y1 = y0 + uniformInt(rng, 3, H / 2);
        const int t = uniformInt(rng, 1, 4);
        // Four thin boxes make the outline. When the height is no more than twice `t` the top and
        // bottom meet, and the box becomes a solid rule.
        fillRect(g, W, H, x0, y0, x1, y0 + t, ink);
        fillRect(g, W, H, x0, y1 - t, x1, y1, ink);
        fillRect(g, W, H, x0, y0, x0 + t, y1, ink);
        fillRect(g, W, H, x1 - t, y0, x1, y1, ink);
    }
    d = "text-like clutter, glyphs " + std::to_string(glyph) + " px";
    return g;
}

// An Aztec symbol whose mode-message ring and data modules are replaced by
// random modules: the bullseye and the look of a symbol, no message.
ModuleMatrix decoyMatrix(int sizeOption, std::mt19937_64& rng) {
    // Starts from a real symbol to get a true bullseye, size and grid; its payload is thrown away.
    Symbol sym = makeSymbol(sizeOption, rng);
    ModuleMatrix m = sym.matrix;
    const int cx = m.width / 2, cy = m.height / 2;
    const int bullseye = isCompact(sizeOption) ? 4 : 6;  // rings inside the mode message
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int dx = x - cx, dy = y - cy;
            // Distance in rings from the centre. The ring just outside this one carries the mode
            // message, and it is randomised along with the data.
            if (std::max(std::abs(dx), std::abs(dy)) <= bullseye) continue;
            // Grid lines run every 16 modules from the centre. They are kept only beyond the mode
            // message ring, where they belong to the grid and not to the message.
            if (!isCompact(sizeOption) && (dx % 16 == 0 || dy % 16 == 0) &&
                std::max(std::abs(dx), std::abs(dy)) > bullseye + 1)
                continue;  // reference grid kept
            m.set(x, y, rng() & 1);
        }
    return m;
}

// Things that look like a bullseye to a ring counter: archery targets,
// square targets, a bullseye alone with a ring of random modules, and
// light-on-dark decoys, on light or dark paper.
std::vector<uint8_t> targetFrame(int W, int H, int index, std::mt19937_64& rng, std::string& d) {
    const int kind = uniformInt(rng, 0, 3);
    const double ring = uniform(rng, 3.0, 10.0);
    const bool inverted = rng() & 1;
    const double cx = W / 2.0 + uniform(rng, -30, 30), cy = H / 2.0 + uniform(rng, -30, 30);
    std::vector<uint8_t> g;
    char t[128];
    if (kind <= 1) {  // concentric rings drawn by distance: round or square
        const int rings = uniformInt(rng, 5, 12);
        // A quarter turn covers all different positions of a square; for round targets the angle
        // changes nothing.
        const double angle = uniform(rng, 0, kPi / 2), c = std::cos(angle), sn = std::sin(angle);
        g.assign(static_cast<size_t>(W) * H, 210);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double u = dx * c + dy * sn, v = -dx * sn + dy * c;
                // Distance in ring widths, shifted by half so that the middle is a disc half a
                // ring in radius. Even numbers are dark: distance 0 gives 0.5 and is dark, one
                // ring out gives 1.5 and is light.
                const double r = (kind == 0 ? std::hypot(u, v) : std::max(std::fabs(u), std::fabs(v))) / ring + 0.5;
                if (r < rings && static_cast<int>(r) % 2 == 0) g[static_cast<size_t>(y) * W + x] = 35;
            }
        std::snprintf(t, sizeof t, "%s target, %d rings of %.1f px", kind == 0 ? "round" : "square", rings, ring);
    } else {
        ModuleMatrix m;
        const int sizeOption = 1 + (index * 7) % 36;
        if (kind == 2) {  // a bullseye with only a ring of random modules around it
            m = decoyMatrix(sizeOption, rng);
            // Keeps the randomised mode message ring, one beyond the bullseye radius in
            // decoyMatrix, and clears the rest to light.
            const int cxm = m.width / 2, cym = m.height / 2, keep = isCompact(sizeOption) ? 5 : 7;
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    if (std::max(std::abs(x - cxm), std::abs(y - cym)) > keep) m.set(x, y, false);
        } else {
            m = decoyMatrix(sizeOption, rng);
        }
        RenderOptions o;
        o.seed = static_cast<uint32_t>(rng());
        o.width = W;
        o.height = H;
        // Shrinks the modules for large symbols: 151 modules on a 480 px high frame get 0.9 * 480
        // / 159 = 2.7 px.
        o.moduleSize = std::min(ring, 0.9 * H / (m.width + 8.0));
        o.angleDeg = uniform(rng, 0, 360);
        o.noiseSigma = uniform(rng, 0, 6);
        const std::vector<uint8_t> r = vorlix_test::renderFrame(m, o);
        g.assign(r.begin(), r.end());
        std::snprintf(t, sizeof t, "%s of size %d, %.1f px modules", kind == 2 ? "bullseye with a random ring" : "decoy",
                      sizeOption, o.moduleSize);
    }
    // Applies to drawn and rendered targets alike, background included.
    if (inverted) invertFrame(g);
    d = std::string(t) + (inverted ? ", light on dark" : "");
    return g;
}

// Builds a frame that holds no readable Aztec symbol. Each generator returns the pixels and writes
// what it drew to `d`.
Frame makeEmptyFrame(int category, int index, std::mt19937_64& rng) {
    Frame f;
    // Drawn for all of these categories, although the last branch replaces the size with one that
    // fits its symbol.
    pickCameraFrame(rng, f.width, f.height);
    std::vector<uint8_t> g;
    std::string d;
    if (category == kNoNoise) g = noiseFrame(f.width, f.height, rng, d);
    else if (category == kNoGradient) g = gradientFrame(f.width, f.height, rng, d);
    else if (category == kNoClutter) g = clutterFrame(f.width, f.height, rng, d);
    else if (category == kNoTargets) g = targetFrame(f.width, f.height, index, rng, d);
    else {
        ModuleMatrix m;
        if (category == kNoDecoy) {
            // The same walk through the 36 sizes as in makeAztecFrame: 7 and 36 share no factor,
            // so 36 frames in a row meet each size once.
            const int sizeOption = 1 + (index * 7 + category * 5) % 36;
            m = decoyMatrix(sizeOption, rng);
            d = "decoy of size " + std::to_string(sizeOption);
        } else {
            const bool qr = category == kNoQr;
            const std::string text = makePayload(kMixed, uniformInt(rng, 5, 120), rng);
            m = vorlix_test::encodeSymbology(qr ? vorlix_test::symbologyQr() : vorlix_test::symbologyDataMatrix(), text);
            d = std::string(qr ? "QR Code" : "Data Matrix") + " of " + std::to_string(text.size()) + " bytes";
        }
        RenderOptions o;
        o.seed = static_cast<uint32_t>(rng());
        o.moduleSize = uniform(rng, 3.0, 7.0);
        o.angleDeg = uniform(rng, 0, 360);
        o.noiseSigma = uniform(rng, 0, 8);
        const double side = std::max(m.width, m.height) + 8.0;
        // 1.42 is just above the square root of two, the growth at 45 degrees, so the symbol fits
        // at any angle without looking at the one drawn.
        if (!pickFrame(side * o.moduleSize * 1.42, o.width, o.height)) {
            o.width = 1920;
            o.height = 1080;
            o.moduleSize = 0.95 * 1080 / (side * 1.42);
        }
        f.width = o.width;
        f.height = o.height;
        describeRender(o, d);
        // When zint refuses the payload the frame is plain light gray, still of the size recorded
        // above.
        g = m.empty() ? std::vector<uint8_t>(static_cast<size_t>(o.width) * o.height, 200)
                      : vorlix_test::renderFrame(m, o);
    }
    f.description = d;
    f.pixels = toFrame(g);
    return f;
}

// 2-12 symbols of 15-75 modules (compact 1-4 layers, full-range 1-14), 3-8
// px modules, any angle, about one in four light on dark, a mild blur and
// noise: on a 1920 x 1080 frame, or on a 3264 x 2448 photograph. A symbol
// too large for its cell at 3 px modules is made smaller.
Frame makeSeveralFrame(bool photograph, std::mt19937_64& rng) {
    Frame f;
    f.hasAztec = true;
    f.photograph = photograph;
    const int width = photograph ? 3264 : 1920, height = photograph ? 2448 : 1080;
    const int count = uniformInt(rng, 2, 12);
    // the cells of the layout gridCentres takes
    double cell = 0;
    // Has to stay in step with the search in gridCentres: the symbols are sized here for the cells
    // they are placed in there. Five symbols on 1920 x 1080 get cells of 540 px.
    for (int c = 1; c <= count; ++c) {
        const int r = (count + c - 1) / c;
        const double side = std::min(static_cast<double>(width) / c, static_cast<double>(height) / r);
        if (side > cell) {
            cell = side;
        }
    }
    // The farthest a tile may reach from its centre, with one pixel to spare: 269 for a 540 px
    // cell.
    const double cellReach = cell / 2 - 1;
    std::vector<vorlix_test::PlacedSymbol> symbols;
    char text[200];
    std::snprintf(text, sizeof text, "%d symbols on %dx%d%s", count, width, height, photograph ? " (photograph)" : "");
    std::string d = text;
    for (int k = 0; k < count; ++k) {
        int sizeOption = uniformInt(rng, 1, 18);
        vorlix_test::PlacedSymbol p;
        p.moduleSize = uniform(rng, 3.0, 8.0);
        p.angleDeg = uniform(rng, 0, 360);
        p.lightOnDark = rng() % 4 == 0;
        Symbol sym;
        for (;;) {
            sym = makeSymbol(sizeOption, rng);
            p.matrix = sym.matrix;
            // Inverts tileReach: the 3 covers its two spare pixels and the rounding up. A
            // 75-module symbol in a reach of 269 gets 266 / (79 * 0.7072) = 4.76 px at most.
            const double fit = (cellReach - 3) / ((p.matrix.width + 4) * 0.7072);
            // Size 1 is accepted in any case, which ends the loop. The module size is capped by
            // the fit but not below 3 px.
            if (fit >= 3.0 || sizeOption == 1) {
                p.moduleSize = std::max(3.0, std::min(p.moduleSize, fit));
                break;
            }
            // The next pass draws a whole new symbol, payload included, so the number of draws
            // depends on the retries.
            --sizeOption;
        }
        p.payload = sym.payload;
        // Payloads and centres are appended in symbol order, so equal indices belong together.
        f.payloads.push_back(sym.payload);
        std::snprintf(text, sizeof text, "; [%d] %dx%d, %.2f px, angle %.0f%s", k, p.matrix.width, p.matrix.height,
                      p.moduleSize, p.angleDeg, p.lightOnDark ? ", light on dark" : "");
        d += text;
        symbols.push_back(std::move(p));
    }
    double reach = 0;
    for (const auto& s : symbols) reach = std::max(reach, vorlix_test::tileReach(s));
    // One reach serves all cells, so it has to be that of the largest tile.
    const auto centres = vorlix_test::gridCentres(width, height, count, std::min(reach, cellReach), rng);
    for (size_t k = 0; k < symbols.size() && k < centres.size(); ++k) {
        symbols[k].centreX = centres[k].first;
        symbols[k].centreY = centres[k].second;
        f.symbolCentres.push_back(centres[k]);
    }
    // drawn last to first, as the frames were first made
    const uint32_t noiseSeed = static_cast<uint32_t>(rng());
    // Drawn ahead of the call, because C++ leaves open in which order arguments are evaluated.
    // Only the blur is drawn inside it, so the order is seed, noise, blur.
    const double noise = uniform(rng, 1, 5);
    const vorlix_test::SymbolSheet sheet = vorlix_test::renderSheet(width, height, symbols, uniform(rng, 0.2, 0.8),
                                                                    noise, noiseSeed);
    f.width = width;
    f.height = height;
    f.pixels = toFrame(sheet.pixels);
    f.description = d;
    return f;
}

}  // namespace

// Built on the first call and kept to the end of the program, so the reference stays valid.
const std::vector<std::string>& EvalCorpus::categories() {
    static const std::vector<std::string> names(kNames, kNames + kCategoryCount);
    return names;
}

bool EvalCorpus::hasAztec(int category) {
    // Three runs of indices hold a symbol: those before kNoNoise, the light categories, and those
    // from kTinyModules on. Anything outside the enum gives false.
    return (category >= 0 && category < kNoNoise) || isLightCategory(category) ||
           (category >= kFirstLaterAztec && category < kCategoryCount);
}

bool EvalCorpus::severalSymbols(int category) { return category == kSeveralFrames || category == kSeveralPhotos; }

// The whole name has to match, case included; -1 means there is no such category.
int EvalCorpus::findCategory(const std::string& name) {
    for (int i = 0; i < kCategoryCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

// A frame follows from the corpus seed, category and index alone, so any frame can be made by
// itself and in any order. The category sits in the upper 32 bits and the index in the lower:
// category 2, index 5 is hashed as 0x200000005, apart from category 5, index 2.
Frame EvalCorpus::makeFrame(int category, int index) const {
    std::mt19937_64 rng(splitmix(seed_ ^ splitmix(static_cast<uint64_t>(category) << 32 ^
                                                   static_cast<uint64_t>(index))));
    // Tested first, because hasAztec is true for these categories too and would send them to the
    // single-symbol path.
    if (severalSymbols(category)) return makeSeveralFrame(category == kSeveralPhotos, rng);
    return hasAztec(category) ? makeAztecFrame(category, index, rng)
                              : makeEmptyFrame(category, index, rng);
}

}  // namespace vorlix_eval
