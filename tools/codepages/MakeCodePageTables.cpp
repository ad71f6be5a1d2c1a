// SPDX-License-Identifier: Apache-2.0
// Writes core/text/CodePageTables.cpp: every code page an ECI names that the
// built-in converter has no rule for, as this host's iconv converts it, so
// that a build without iconv (Android) gives the same text.
//
// Usage: vorlix-codepages OUTPUT.cpp
//   single-byte sets: all 256 bytes;
//   double-byte sets: every byte alone and every lead byte with every trail;
//   GB 18030: also every four-byte sequence, as ranges of its linear index.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/CharacterSets.h"
#include "core/text/CodePageTables.h"

namespace {

using AztecCore::Text::charsetName;
using AztecCore::Text::kBeyondBmp;
using AztecCore::Text::kFourByteIndices;
using AztecCore::Text::kUnmapped;

// what Converter::one gives for bytes that are not one character (GB 18030
// maps a four-byte sequence to U+FFFF itself)
constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;

const int kSingleByteEcis[] = {0, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 21, 22, 23, 24};
const int kDoubleByteEcis[] = {20, 28, 29, 30, 31, 32};

// One converter to UTF-32LE, closed on every exit.
class Converter {
public:
    explicit Converter(const char* name) : m_cd(iconv_open("UTF-32LE", name)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot open ") + name);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The code point the whole of `bytes` converts to, kNoCharacter unless
    // it is exactly one character.
    std::uint32_t one(const unsigned char* bytes, size_t n) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
        size_t inLeft = n;
        unsigned char out[16];
        char* o = reinterpret_cast<char*>(out);
        size_t oLeft = sizeof out;
        if (iconv(m_cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) || inLeft != 0) return kNoCharacter;
        if (sizeof out - oLeft != 4) return kNoCharacter;
        return out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
    }

private:
    iconv_t m_cd;
};

std::string identifier(int eci) { return "kEci" + std::to_string(eci); }

void writeArray(std::ostream& out, const std::string& name, const std::vector<std::uint32_t>& values,
                const char* type) {
    out << "const " << type << ' ' << name << '[' << values.size() << "] = {";
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i % 12 == 0 ? "\n    " : " ") << "0x" << std::hex << values[i] << std::dec << ',';
    }
    out << "\n};\n";
}

std::uint32_t bmp(std::uint32_t cp, int eci) {
    if (cp >= kBeyondBmp)
        throw std::runtime_error("ECI " + std::to_string(eci) + ": a character outside the tables' range");
    return cp;
}

struct DoubleByte {
    int eci;
    unsigned leadLow = 0xFF, leadHigh = 0, trailLow = 0xFF, trailHigh = 0;
    size_t beyond = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vorlix-codepages OUTPUT.cpp\n";
        return 2;
    }
    try {
        std::ostringstream body;
        for (int eci : kSingleByteEcis) {
            Converter c(charsetName(eci));
            std::vector<std::uint32_t> map(256);
            for (unsigned b = 0; b < 256; ++b) {
                const unsigned char byte = static_cast<unsigned char>(b);
                const std::uint32_t cp = c.one(&byte, 1);
                map[b] = cp == kNoCharacter ? kUnmapped : bmp(cp, eci);
            }
            body << "// ECI " << eci << ": " << charsetName(eci) << '\n';
            writeArray(body, identifier(eci), map, "std::uint16_t");
        }
        std::vector<DoubleByte> doubles;
        std::vector<std::uint32_t> ranges;  // first index, count, first code point
        for (int eci : kDoubleByteEcis) {
            Converter c(charsetName(eci));
            std::vector<std::uint32_t> single(256);
            for (unsigned b = 0; b < 256; ++b) {
                const unsigned char byte = static_cast<unsigned char>(b);
                const std::uint32_t cp = c.one(&byte, 1);
                single[b] = cp == kNoCharacter ? kUnmapped : bmp(cp, eci);
            }
            std::vector<std::uint32_t> all(256 * 256, kUnmapped), beyond;
            DoubleByte d{eci};
            for (unsigned lead = 0x80; lead < 256; ++lead) {
                if (single[lead] != kUnmapped) continue;
                for (unsigned trail = 0; trail < 256; ++trail) {
                    const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                    const std::uint32_t cp = c.one(pair, 2);
                    if (cp == kNoCharacter) continue;
                    if (cp > 0xFFFF) beyond.insert(beyond.end(), {lead << 8 | trail, cp});
                    all[lead * 256 + trail] = cp > 0xFFFF ? kBeyondBmp : bmp(cp, eci);
                    d.leadLow = std::min(d.leadLow, lead), d.leadHigh = std::max(d.leadHigh, lead);
                    d.trailLow = std::min(d.trailLow, trail), d.trailHigh = std::max(d.trailHigh, trail);
                }
            }
            std::vector<std::uint32_t> pairs;
            for (unsigned lead = d.leadLow; lead <= d.leadHigh; ++lead)
                for (unsigned trail = d.trailLow; trail <= d.trailHigh; ++trail) pairs.push_back(all[lead * 256 + trail]);
            body << "// ECI " << eci << ": " << charsetName(eci) << ", bytes alone, then pairs from lead 0x" << std::hex
                 << d.leadLow << " and trail 0x" << d.trailLow << std::dec << '\n';
            writeArray(body, identifier(eci) + "Single", single, "std::uint16_t");
            writeArray(body, identifier(eci) + "Pairs", pairs, "std::uint16_t");
            d.beyond = beyond.size() / 2;
            if (d.beyond > 0) writeArray(body, identifier(eci) + "Beyond", beyond, "std::uint32_t");
            doubles.push_back(d);
            if (eci != 32) continue;
            // GB 18030's four-byte sequences, by linear index
            std::uint32_t runStart = 0, runCp = 0, runLength = 0;
            for (std::uint32_t i = 0; i < kFourByteIndices; ++i) {
                const unsigned char q[4] = {static_cast<unsigned char>(0x81 + i / 12600),
                                            static_cast<unsigned char>(0x30 + i / 1260 % 10),
                                            static_cast<unsigned char>(0x81 + i / 10 % 126),
                                            static_cast<unsigned char>(0x30 + i % 10)};
                // four bytes may give a code point past the BMP
                const std::uint32_t cp = c.one(q, 4);
                if (runLength > 0 && cp == runCp + runLength && i == runStart + runLength) {
                    ++runLength;
                    continue;
                }
                if (runLength > 0) ranges.insert(ranges.end(), {runStart, runLength, runCp});
                runLength = 0;
                if (cp != kNoCharacter) runStart = i, runCp = cp, runLength = 1;
            }
            if (runLength > 0) ranges.insert(ranges.end(), {runStart, runLength, runCp});
        }

        std::ofstream out(argv[1], std::ios::binary);
        out << "// SPDX-License-Identifier: Apache-2.0\n"
               "// Generated by tools/codepages (vorlix-codepages) from this host's iconv;\n"
               "// do not edit. A test regenerates it and compares.\n"
               "#include \"core/text/CodePageTables.h\"\n\n"
               "namespace AztecCore {\nnamespace Text {\nnamespace {\n\n"
            << body.str();
        out << "// GB 18030 four-byte sequences: first linear index, count, first code point\n";
        writeArray(out, "kEci32Ranges", ranges, "std::uint32_t");
        out << "\n}  // namespace\n\nconst SingleByteSet* singleByteSet(int eci) {\n"
               "    static const SingleByteSet sets[] = {\n";
        for (int eci : kSingleByteEcis) out << "        {" << eci << ", " << identifier(eci) << "},\n";
        out << "    };\n    for (const SingleByteSet& s : sets)\n        if (s.eci == eci) return &s;\n"
               "    return nullptr;\n}\n\nconst DoubleByteSet* doubleByteSet(int eci) {\n"
               "    static const DoubleByteSet sets[] = {\n";
        for (const DoubleByte& d : doubles) {
            out << "        {" << d.eci << ", " << identifier(d.eci) << "Single, " << identifier(d.eci) << "Pairs, "
                << d.leadLow << ", " << d.leadHigh << ", " << d.trailLow << ", " << d.trailHigh << ", "
                << (d.beyond > 0 ? identifier(d.eci) + "Beyond, " + std::to_string(d.beyond) : std::string("nullptr, 0"))
                << ", "
                << (d.eci == 32 ? "kEci32Ranges, sizeof kEci32Ranges / sizeof kEci32Ranges[0] / 3" : "nullptr, 0")
                << "},\n";
        }
        out << "    };\n    for (const DoubleByteSet& s : sets)\n        if (s.eci == eci) return &s;\n"
               "    return nullptr;\n}\n\n}  // namespace Text\n}  // namespace AztecCore\n";
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "vorlix-codepages: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
