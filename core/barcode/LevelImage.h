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
    void putRun(int y, int a, int b, unsigned int code);
    // The pixels of the set bits of `bits`, bit i being pixel x + i of row y
    // (all on the image), become the value of `code`.
    void putBits(int y, int x, Word bits, unsigned int code);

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
    // Bits of the pixels from x on whose code is `code`, over 64 pixels.
    Word codeBitsAt(int y, int x, unsigned int code) const;

private:
    unsigned int codeAt(int x, int y) const {
        unsigned int c = 0;
        for (int p = 0; p < 3; ++p) c |= static_cast<unsigned int>(planeRow(y, p)[x / wordBits] >> (x % wordBits) & 1u) << (2 - p);
        return c;
    }
    Word* planeRowW(int y, int plane) {
        return &words[(static_cast<size_t>(y) * 3 + static_cast<size_t>(plane)) * static_cast<size_t>(rowWords)];
    }
    void putCode(int x, int y, unsigned int code);
    // bits of `mask` from pixel x on in one plane row become `one`
    static void writeMasked(Word* row, int x, Word mask, bool one);
    // bits of `mask` from pixel x on become those of `values`
    static void writeValues(Word* row, int x, Word mask, Word values);

    int width = 0;
    int height = 0;
    int rowWords = 0;  // per plane row
    std::vector<Word> words;
};

}  // namespace Barcode
}  // namespace AztecCore
