// SPDX-License-Identifier: Apache-2.0
#include "core/text/CharacterSets.h"

#include <cstdint>

#include "core/text/CodePageTables.h"

#if defined(__has_include)
#if __has_include(<iconv.h>) && !defined(__ANDROID__)
// Converts message bytes to UTF-8, appending to the caller's string. appendUtf8 chooses the route:
// Latin-1 and the UTFs go straight to the built-in converter, while other sets try iconv first if
// this macro compiled it in, then the built-in converter, and finally Latin-1 with a false result.
// The built-in converter handles some sets by rule and looks up the rest in single-byte or
// double-byte tables. A route that does not know the set leaves the output untouched, which is
// what lets the next one start cleanly.
#define VORLIX_HAVE_ICONV 1
#endif
#endif

#ifdef VORLIX_HAVE_ICONV
#include <cerrno>
#include <iconv.h>
#endif

namespace AztecCore {
namespace Text {
namespace {

// The name is handed to iconv_open as it stands, so it must be a spelling that iconv accepts.
struct Assignment {
    int eci;
    const char* name;
};

// ECI 0 and 2 are code page 437, 1 and 3 ISO 8859-1; 170 is the invariant
// subset of ISO 646, a subset of ASCII.
constexpr Assignment kAssignments[] = {
    {kNoEci, "ISO-8859-1"}, {0, "CP437"},       {1, "ISO-8859-1"},  {2, "CP437"},
    {3, "ISO-8859-1"},      {4, "ISO-8859-2"},  {5, "ISO-8859-3"},  {6, "ISO-8859-4"},
    {7, "ISO-8859-5"},      {8, "ISO-8859-6"},  {9, "ISO-8859-7"},  {10, "ISO-8859-8"},
    {11, "ISO-8859-9"},     {12, "ISO-8859-10"}, {13, "ISO-8859-11"}, {15, "ISO-8859-13"},
    {16, "ISO-8859-14"},    {17, "ISO-8859-15"}, {18, "ISO-8859-16"}, {20, "SHIFT_JIS"},
    {21, "CP1250"},         {22, "CP1251"},     {23, "CP1252"},     {24, "CP1256"},
    {25, "UTF-16BE"},       {26, "UTF-8"},      {27, "US-ASCII"},   {28, "BIG5"},
    {29, "GB2312"},         {30, "EUC-KR"},     {31, "GBK"},        {32, "GB18030"},
    {33, "UTF-16LE"},       {34, "UTF-32BE"},   {35, "UTF-32LE"},   {170, "US-ASCII"},
};

// Stands for input that cannot be converted; in UTF-8 it is the three bytes EF BF BD.
constexpr unsigned long kReplacement = 0xFFFD;

// The cast matters where char is signed: a byte from 0x80 up would otherwise turn negative and
// spoil comparisons, shifts and table indexes. The index is not checked, so callers test the
// length first.
unsigned char at(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Each byte value is its own code point, so nothing is refused: E9 becomes U+00E9, written as C3
// A9.
void appendLatin1(const std::string& bytes, std::string& utf8) {
    for (size_t i = 0; i < bytes.size(); ++i) appendCodePoint(at(bytes, i), utf8);
}

// ISO 8859-5: Cyrillic from A1 on, with three exceptions.
unsigned long cyrillic(unsigned char b) {
    // The soft hyphen at AD keeps its Latin-1 value, like everything below A1.
    if (b < 0xA1 || b == 0xAD) return b;
    if (b == 0xF0) return 0x2116;  // numero sign
    if (b == 0xFD) return 0xA7;    // section sign
    // For example, B0 gives 0xB0 - 0xA0 + 0x400 = U+0410.
    return b - 0xA0 + 0x400;
}

// Longest valid UTF-8 sequence at i; 0 when the byte starts none.
size_t utf8Sequence(const std::string& s, size_t i, unsigned long& cp) {
    const unsigned char b = at(s, i);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    // n is the sequence length the lead byte promises, and min the smallest code point that needs
    // that length. Leads C0, C1 and F5 upward are refused at once, since they could only begin
    // overlong forms or values past U+10FFFF.
    size_t n = 0;
    unsigned long min = 0;
    if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07, min = 0x10000;
    else return 0;
    // A sequence cut off by the end of the input is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char c = at(s, i + k);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The bit pattern alone is not enough: E0 80 80 decodes to 0, below the minimum of 0x800, and
    // ED A0 80 decodes to the surrogate D800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void appendUtf8Checked(const std::string& bytes, std::string& utf8) {
    for (size_t i = 0; i < bytes.size();) {
        unsigned long cp = 0;
        const size_t n = utf8Sequence(bytes, i, cp);
        // Only one byte is skipped, so a valid character right after a broken one survives: E2 82
        // 41 gives two replacements and then the letter A.
        if (n == 0) {
            appendCodePoint(kReplacement, utf8);
            ++i;
        } else {
            utf8.append(bytes, i, n);
            i += n;
        }
    }
}

// Reads two-byte units and joins surrogate pairs. A byte order mark is not treated specially and
// comes out as U+FEFF.
void appendUtf16(const std::string& bytes, bool bigEndian, std::string& utf8) {
    const auto unit = [&](size_t i) -> unsigned long {
        return bigEndian ? (at(bytes, i) << 8 | at(bytes, i + 1)) : (at(bytes, i + 1) << 8 | at(bytes, i));
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned long u = unit(i);
        // A high surrogate needs two more bytes after its own unit. If the next unit is not a low
        // surrogate, it is left for the following round and read in its own right.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned long v = unit(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of 2
                // below adds to the loop's own, passing both units.
                appendCodePoint(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), utf8);
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate also arrives here, and appendCodePoint turns it into U+FFFD.
        appendCodePoint(u, utf8);
    }
    // An odd last byte cannot form a unit and yields one replacement.
    if (i < bytes.size()) appendCodePoint(kReplacement, utf8);
}

void appendUtf32(const std::string& bytes, bool bigEndian, std::string& utf8) {
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        unsigned long cp = 0;
        // Bytes are taken most significant first, so little-endian input is read from i + 3 down
        // to i. Values out of range are left to appendCodePoint.
        for (size_t k = 0; k < 4; ++k) cp = cp << 8 | at(bytes, bigEndian ? i + k : i + 3 - k);
        appendCodePoint(cp, utf8);
    }
    // One to three leftover bytes yield a single replacement together.
    if (i < bytes.size()) appendCodePoint(kReplacement, utf8);
}

void appendSingleByte(const SingleByteSet& set, const std::string& bytes, std::string& utf8) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const std::uint16_t cp = set.map[at(bytes, i)];
        appendCodePoint(cp == kUnmapped ? kReplacement : cp, utf8);
    }
}

constexpr std::uint32_t kNoFourByte = 0xFFFFFFFF;

// The code point of a GB 18030 four-byte index, kNoFourByte where it has
// none (U+FFFF is one of its characters).
std::uint32_t fourByte(const DoubleByteSet& set, std::uint32_t index) {
    // Binary search over the half-open range lo to hi. Each run is three numbers: first index,
    // length and first code point. A run of 100, 5, 0x2000 would map index 103 to 0x2003.
    size_t lo = 0, hi = set.fourByteRunCount;  // runs ascend by first index
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const std::uint32_t* run = set.fourByteRuns + 3 * mid;
        if (index < run[0]) hi = mid;
        else if (index - run[0] >= run[1]) lo = mid + 1;
        else return run[2] + (index - run[0]);
    }
    return kNoFourByte;
}

// As iconv reads these sets: the longest sequence that converts, else one
// U+FFFD for the first byte and on from the next.
void appendDoubleByte(const DoubleByteSet& set, const std::string& bytes, std::string& utf8) {
    const auto inRange = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned b = at(bytes, i);
        if (set.fourByteRuns && i + 3 < bytes.size() && inRange(b, 0x81, 0xFE) &&
            inRange(at(bytes, i + 1), 0x30, 0x39) && inRange(at(bytes, i + 2), 0x81, 0xFE) &&
            inRange(at(bytes, i + 3), 0x30, 0x39)) {
            // The four bytes are digits of a mixed-radix number with 126, 10, 126 and 10 values
            // each: 81 30 81 30 is index 0, and 81 30 82 31 is (0 * 126 + 1) * 10 + 1 = 11.
            const std::uint32_t index = (((b - 0x81) * 10 + (at(bytes, i + 1) - 0x30)) * 126u +
                                         (at(bytes, i + 2) - 0x81)) * 10u + (at(bytes, i + 3) - 0x30);
            const std::uint32_t cp = fourByte(set, index);
            appendCodePoint(cp == kNoFourByte ? kReplacement : cp, utf8);
            // Without a mapping only the first byte is consumed, and the other three are read
            // afresh.
            i += cp == kNoFourByte ? 1 : 4;
            continue;
        }
        if (i + 1 < bytes.size() && inRange(b, set.leadLow, set.leadHigh) &&
            inRange(at(bytes, i + 1), set.trailLow, set.trailHigh)) {
            const unsigned trail = at(bytes, i + 1);
            // The table is stored row by row, one row per lead byte and one column per trail byte,
            // so the range checks above also keep the index inside it.
            const std::uint16_t cp =
                set.pairs[(b - set.leadLow) * (set.trailHigh - set.trailLow + 1) + (trail - set.trailLow)];
            if (cp == kBeyondBmp) {
                // The 16-bit pair table cannot hold these code points, so they are listed
                // separately as pair and code point. The loop does not stop at a match: a pair
                // listed twice appends both code points in list order.
                for (size_t k = 0; k < set.beyondCount; ++k)
                    if (set.beyond[2 * k] == (b << 8 | trail)) appendCodePoint(set.beyond[2 * k + 1], utf8);
                i += 2;
                continue;
            }
            if (cp != kUnmapped) {
                appendCodePoint(cp, utf8);
                i += 2;
                continue;
            }
        }
        // Reached by ordinary single bytes, by a lead without a fitting trail and by an unmapped
        // pair. The trail byte is not consumed, so it can still start a character.
        const std::uint16_t cp = set.single[b];
        appendCodePoint(cp == kUnmapped ? kReplacement : cp, utf8);
        ++i;
    }
}

#ifdef VORLIX_HAVE_ICONV
// Returns false only when iconv cannot open the set; invalid bytes do not count as failure. Output
// gathers in a local string and is appended once at the end.
bool appendIconv(const char* name, const std::string& bytes, std::string& utf8) {
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        // iconv advances the input pointer and both counts itself, even when it stops early, so
        // whatever it wrote is kept before the result is examined.
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (r != static_cast<size_t>(-1)) break;
        // The buffer was merely full: the next round empties it and resumes where the input
        // stopped.
        if (errno == E2BIG) continue;
        // an invalid or cut-off sequence: one replacement, then the next byte
        appendCodePoint(kReplacement, out);
        ++in;
        --inLeft;
        // Puts the converter back into its initial state, so the refused bytes do not affect what
        // follows.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    utf8 += out;
    return true;
}
#endif

}  // namespace

void appendCodePoint(unsigned long cp, std::string& utf8) {
    // Replacing bad values first means the branches below only see encodable code points. U+20AC,
    // for instance, takes the three-byte branch and becomes E2 82 AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        utf8.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

const char* charsetName(int eci) {
    for (const Assignment& a : kAssignments)
        if (a.eci == eci) return a.name;
    // Numbers without a row, such as 14 and 19, end here.
    return nullptr;
}

bool appendUtf8Builtin(int eci, const std::string& bytes, std::string& utf8) {
    switch (eci) {
        case kNoEci: case 1: case 3:
            appendLatin1(bytes, utf8);
            return true;
        case 7:
            for (size_t i = 0; i < bytes.size(); ++i) appendCodePoint(cyrillic(at(bytes, i)), utf8);
            return true;
        case 25: appendUtf16(bytes, true, utf8); return true;
        case 26: appendUtf8Checked(bytes, utf8); return true;
        case 27: case 170:
            // Both sets stop at 7F, so higher bytes are replaced instead of being read as Latin-1.
            for (size_t i = 0; i < bytes.size(); ++i) appendCodePoint(at(bytes, i) < 0x80 ? at(bytes, i) : kReplacement, utf8);
            return true;
        case 33: appendUtf16(bytes, false, utf8); return true;
        case 34: appendUtf32(bytes, true, utf8); return true;
        case 35: appendUtf32(bytes, false, utf8); return true;
        default: break;
    }
    if (const SingleByteSet* set = singleByteSet(eci)) {
        appendSingleByte(*set, bytes, utf8);
        return true;
    }
    if (const DoubleByteSet* set = doubleByteSet(eci)) {
        appendDoubleByte(*set, bytes, utf8);
        return true;
    }
    // Nothing has been appended at this point, so the caller can still choose a fallback.
    return false;
}

bool appendUtf8(int eci, const std::string& bytes, std::string& utf8) {
    // Latin-1 and the UTFs need no converter, and reading the UTFs here
    // keeps their replacement rule the same everywhere: one U+FFFD per
    // refused unit (iconv would go on from the next byte, off the units)
    if (eci == kNoEci || eci == 1 || eci == 3 || (eci >= 25 && eci <= 26) || (eci >= 33 && eci <= 35))
        return appendUtf8Builtin(eci, bytes, utf8);
#ifdef VORLIX_HAVE_ICONV
    const char* name = charsetName(eci);
    // A failed open has not touched the output, so falling through to the built-in converter
    // cannot duplicate text.
    if (name && appendIconv(name, bytes, utf8)) return true;
#endif
    if (appendUtf8Builtin(eci, bytes, utf8)) return true;
    // The text is still delivered; the false result tells the caller that its character set was
    // not known.
    appendLatin1(bytes, utf8);
    return false;
}

}  // namespace Text
}  // namespace AztecCore
