// SPDX-License-Identifier: Apache-2.0
// The engine's four-level image with the fills' marks, three bits a pixel.
//
// A pixel holds one of seven values: the levels 0, 85, 170 and 255 of the
// binarization and the marks of FillMarks.h. They are kept as three bit
// planes per row (bit x of a plane's row is pixel x): `light` (the class,
// value 128 and above), `marked` (a fill's mark) and `low` (the level 85 or
// 255 among the plain ones, the extreme mark among the light marks), so the
// fills class 64 pixels with one word. get() gives back the exact value;
// reading outside the image yields GrayBuf::outside (light, never a mark).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AztecCore {
namespace Barcode {

class LevelImage {
public:
    using Word = uint64_t;
    static constexpr int wordBits = 64;
    static constexpr unsigned int outside = 999999999u;
    // the low n bits (0 <= n; all of them from 64 on)
    static Word lowBits(int n) { return n >= wordBits ? ~Word{0} : (Word{1} << n) - 1; }

    // The three bits of a value: light, marked, low (bit 2, 1, 0).
    static constexpr unsigned int codeOf(unsigned int value) {
        return value == 0     ? 0
               : value == 85  ? 1
               : value == 120 ? 2
               : value == 170 ? 4
               : value == 255 ? 5
               : value == 140 ? 6
               : value == 150 ? 7
               : value < 128  ? 0
                              : 5;
    }
    static constexpr unsigned int valueOf(unsigned int code) {
        return (code & 7u) == 0   ? 0
               : (code & 7u) == 1 ? 85
               : (code & 7u) < 4  ? 120
               : (code & 7u) == 4 ? 170
               : (code & 7u) == 5 ? 255
               : (code & 7u) == 6 ? 140
                                  : 150;
    }

    // A new size makes every pixel 0 (the storage is kept when it is large
    // enough); the same size keeps the pixels. std::invalid_argument for a
    // negative size or more than INT_MAX pixels.
    void setSize(int w, int h);
    // Back to 0 x 0, keeping the storage for the next setSize.
    void recycle();
    // Every pixel becomes v (one of the seven values; see set).
    void clear(unsigned int v);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isValid() const { return width > 0 && height > 0; }

    unsigned int get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return outside;
        return valueOf(codeAt(x, y));
    }
    // A value other than the seven is kept as its class's level 0 or 255;
    // writing outside is ignored.
    void set(int x, int y, unsigned int v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        putCode(x, y, codeOf(v));
    }
    // false outside the image
    bool dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && !(planeRow(y, 0)[x / wordBits] >> (x % wordBits) & 1u);
    }

    // Pixels [x0, x0 + count) of row y (on the image) from the bytes `in`:
    // 255 from `high` on, else 170 from `middle`, 85 from `low`, else 0.
    void levelRow(int y, int x0, int count, const unsigned char* in, unsigned int low, unsigned int middle,
                  unsigned int high);
    // Pixels [a, b) of row y (on the image) become the value of `code`.
    void putRun(int y, int a, int b, unsigned int code) {
        if (a >= b) return;
        const int first = a / wordBits, last = (b - 1) / wordBits;
        const Word head = ~Word{0} << (a % wordBits), tail = lowBits((b - 1) % wordBits + 1);
        for (int p = 0; p < 3; ++p) {
            Word* row = planeRowW(y, p);
            const bool one = (code >> (2 - p) & 1u) != 0;
            if (first == last) {
                setBits(row[first], head & tail, one);
                continue;
            }
            setBits(row[first], head, one);
            for (int i = first + 1; i < last; ++i) row[i] = one ? ~Word{0} : 0;
            setBits(row[last], tail, one);
        }
    }
    // The pixels of the set bits of `bits`, bit i being pixel x + i of row y
    // (all on the image), become the value of `code`.
    void putBits(int y, int x, Word bits, unsigned int code) {
        for (int p = 0; p < 3; ++p) writeMasked(planeRowW(y, p), x, bits, (code >> (2 - p) & 1u) != 0);
    }

    // Writes to one row, for fills that mark many words of it.
    class RowMarker {
    public:
        RowMarker(LevelImage& image, int y, unsigned int code) {
            for (int p = 0; p < 3; ++p) {
                rows[p] = image.planeRowW(y, p);
                fills[p] = (code >> (2 - p) & 1u) ? ~Word{0} : 0;
            }
        }
        // the pixels of the set bits of `bits` from pixel x on (bit i: x + i, all on the row)
        void put(int x, Word bits) const {
            const int i = x / wordBits, s = x % wordBits;
            const Word lo = bits << s, hi = s ? bits >> (wordBits - s) : 0;
            for (int p = 0; p < 3; ++p) {
                rows[p][i] = (rows[p][i] & ~lo) | (fills[p] & lo);
                if (hi) rows[p][i + 1] = (rows[p][i + 1] & ~hi) | (fills[p] & hi);
            }
        }

    private:
        Word* rows[3];
        Word fills[3];
    };

    // Plane rows for scans: plane 0 light, 1 marked, 2 low. A word follows
    // every row's last one (the next row's or a spare), so bitsAt may read
    // 64 bits from any pixel of the row.
    const Word* planeRow(int y, int plane) const {
        return &words[(static_cast<size_t>(y) * 3 + static_cast<size_t>(plane)) * static_cast<size_t>(rowWords)];
    }
    // The 64 bits of a plane row from pixel x (0 <= x < width) on; bits
    // beyond the row's last pixel hold anything, so scans mask them.
    static Word bitsAt(const Word* row, int x) {
        const int i = x / wordBits, s = x % wordBits;
        const Word lo = row[i] >> s;
        return s ? lo | row[i + 1] << (wordBits - s) : lo;
    }
    // Bits of the pixels from x (0 <= x < width) on whose code is `code`,
    // over 64 pixels; none past the row.
    Word codeBitsAt(int y, int x, unsigned int code) const {
        Word bits = lowBits(width - x);
        for (int p = 0; p < 3; ++p) {
            const Word b = bitsAt(planeRow(y, p), x);
            bits &= (code >> (2 - p) & 1u) ? b : ~b;
        }
        return bits;
    }

private:
    unsigned int codeAt(int x, int y) const {
        unsigned int c = 0;
        for (int p = 0; p < 3; ++p) c |= static_cast<unsigned int>(planeRow(y, p)[x / wordBits] >> (x % wordBits) & 1u) << (2 - p);
        return c;
    }
    Word* planeRowW(int y, int plane) {
        return &words[(static_cast<size_t>(y) * 3 + static_cast<size_t>(plane)) * static_cast<size_t>(rowWords)];
    }
    void putCode(int x, int y, unsigned int code) { putBits(y, x, 1, code); }
    static void setBits(Word& w, Word mask, bool one) { w = one ? w | mask : w & ~mask; }
    // bits of `mask` from pixel x on in one plane row become `one`
    static void writeMasked(Word* row, int x, Word mask, bool one) {
        const int i = x / wordBits, s = x % wordBits;
        setBits(row[i], mask << s, one);
        if (s == 0) return;
        const Word hi = mask >> (wordBits - s);
        if (hi) setBits(row[i + 1], hi, one);
    }
    // bits of `mask` from pixel x on become those of `values`
    static void writeValues(Word* row, int x, Word mask, Word values) {
        const int i = x / wordBits, s = x % wordBits;
        values &= mask;
        row[i] = (row[i] & ~(mask << s)) | values << s;
        if (s == 0) return;
        const Word hi = mask >> (wordBits - s);
        if (hi) row[i + 1] = (row[i + 1] & ~hi) | values >> (wordBits - s);
    }

    int width = 0;
    int height = 0;
    int rowWords = 0;  // per plane row
    std::vector<Word> words;
};

}  // namespace Barcode
}  // namespace AztecCore
