// SPDX-License-Identifier: Apache-2.0
// The row luma conversion, in the form the build compiled and, where there
// is one, the SIMD form beside the portable one, on every colour.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/LumaRow.h"

namespace {

using namespace AztecCore::Image;

unsigned char bt709(unsigned r, unsigned g, unsigned b) {
    return static_cast<unsigned char>((2125u * r + 7154u * g + 721u * b) / 10000u);
}

using RowFunction = void (*)(const unsigned char*, const unsigned char*, const unsigned char*, unsigned char*, int);

struct Form {
    const char* name;
    RowFunction row;
};

std::vector<Form> forms() {
    std::vector<Form> out = {{"lumaRow", lumaRow}, {"portable", lumaRowPortable}};
#ifdef VORLIX_SSE2
    out.push_back({"SSE2", lumaRowSse2});
#endif
    return out;
}

// All 2^24 colours, one row per red value.
TEST(LumaRow, EveryColourInEveryForm) {
    std::vector<unsigned char> r(65536), g(65536), b(65536), out(65536);
    for (const Form& f : forms()) {
        for (unsigned red = 0; red < 256; ++red) {
            for (unsigned i = 0; i < 65536; ++i) {
                r[i] = static_cast<unsigned char>(red);
                g[i] = static_cast<unsigned char>(i >> 8);
                b[i] = static_cast<unsigned char>(i);
            }
            f.row(r.data(), g.data(), b.data(), out.data(), 65536);
            for (unsigned i = 0; i < 65536; ++i)
                ASSERT_EQ(out[i], bt709(red, i >> 8, i & 0xFF)) << f.name << " at R=" << red << " G=" << (i >> 8)
                                                                 << " B=" << (i & 0xFF);
        }
    }
}

// Every length up to three SIMD blocks and a tail, at an unaligned start:
// nothing written past n.
TEST(LumaRow, LengthsAndTailsWriteOnlyTheirPixels) {
    const unsigned char r[64] = {255, 1, 2, 200}, g[64] = {0, 255, 7, 9}, b[64] = {3, 3, 255, 250};
    for (const Form& f : forms()) {
        for (int n = 0; n <= 50; ++n) {
            std::vector<unsigned char> out(64, 0xAB);
            f.row(r + 1, g + 1, b + 1, out.data() + 3, n);
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= 3 && x < 3 + n;
                const unsigned char want = inside ? bt709(r[x - 2], g[x - 2], b[x - 2]) : 0xAB;
                ASSERT_EQ(out[x], want) << f.name << " n=" << n << " x=" << x;
            }
        }
    }
}

}  // namespace
