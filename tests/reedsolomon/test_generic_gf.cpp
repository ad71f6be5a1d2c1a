// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"

using Aztec::ReedSolomon::ArithmeticException;
using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::GenericGFPoly;
using Aztec::ReedSolomon::IllegalArgumentException;

namespace {

struct FieldCase {
    const char* name;
    GenericGF* field;
    // The bit mask of the polynomial, leading term included: 0x13 is x^4 + x + 1. Its top bit
    // equals the size, so the XOR in SlowField::mul also clears the overflowing bit.
    int primitive;
    int size;
};

// Only the addresses of the fields are taken here, so the table does not depend on the fields
// being constructed first.
const FieldCase kFields[] = {
    {"AztecData12", &GenericGF::AztecData12, 0x1069, 4096}, {"AztecData10", &GenericGF::AztecData10, 0x409, 1024},
    {"AztecData8", &GenericGF::AztecData8, 0x12D, 256},     {"AztecData6", &GenericGF::AztecData6, 0x43, 64},
    {"AztecParam", &GenericGF::AztecParam, 0x13, 16},
};

// E has to be named by the caller, F is deduced. The text is copied into a string before the
// exception dies. An exception of another type passes through and fails the test.
template <class E, class F>
std::string thrownText(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

TEST(GenericGF, ParamTables) {
    GenericGF& f = GenericGF::AztecParam;
    // Each entry doubles the one before and is reduced by 0x13 when it reaches 16: 8 doubles to
    // 16, and 16 XOR 19 is 3. The last entry, alpha^15, is 1 again.
    const int exp[16] = {1, 2, 4, 8, 3, 6, 12, 11, 5, 10, 7, 14, 15, 13, 9, 1};
    // log[0] is a filler, since zero has no logarithm; the loop over this table starts at 1.
    const int log[16] = {0, 0, 1, 4, 2, 8, 5, 10, 3, 14, 9, 7, 6, 13, 11, 12};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f.exp(i), exp[i]) << "exp " << i;
    // log(1) must be 0, not 15: the table must not take alpha^15 = 1.
    for (int v = 1; v < 16; ++v) EXPECT_EQ(f.log(v), log[v]) << "log " << v;
    EXPECT_EQ(f.getSize(), 16);
}

TEST(GenericGF, ListedProductsAndInverses) {
    GenericGF& p = GenericGF::AztecParam;
    // By the tables above: log 7 + log 9 = 10 + 14 = 24, less 15 is 9, and exp(9) is 10.
    EXPECT_EQ(p.multiply(7, 9), 10);
    EXPECT_EQ(p.multiply(15, 15), 10);
    EXPECT_EQ(p.inverse(2), 9);
    EXPECT_EQ(p.inverse(9), 2);
    EXPECT_EQ(p.inverse(1), 1);
    EXPECT_EQ(p.log(1), 0);
    // 150 doubled is 300, or 0x12C, and XOR with 0x12D leaves 1.
    EXPECT_EQ(GenericGF::AztecData8.inverse(2), 150);
    EXPECT_EQ(GenericGF::AztecData6.exp(6), 3);
    // alpha^12 is 4096, which XOR 0x1069 leaves 0x69, or 105.
    EXPECT_EQ(GenericGF::AztecData12.exp(12), 105);
    EXPECT_EQ(GenericGF::AztecData10.exp(10), 9);
    EXPECT_EQ(GenericGF::addOrSubtract(12, 10), 6);
}

// Every instance against shift-and-add arithmetic: exhaustive up to GF(1024),
// sampled in GF(4096).
TEST(GenericGF, ArithmeticMatchesShiftAndAdd) {
    std::mt19937 rng(20240611u);
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(c.name);
        GenericGF& f = *c.field;
        const vorlix_test::SlowField slow{c.primitive, c.size};
        // Fatal, because the loops below take their bounds from the expected size.
        ASSERT_EQ(f.getSize(), c.size);
        EXPECT_EQ(f.exp(c.size - 1), 1);
        int alpha = 1;
        // Stops before exponent size - 1: that power is 1 again, whose logarithm has to be 0.
        for (int i = 0; i < c.size - 1; ++i) {
            ASSERT_EQ(f.exp(i), alpha) << "i=" << i;
            ASSERT_EQ(f.log(alpha), i) << "v=" << alpha;
            alpha = slow.mul(alpha, 2);
        }
        for (int a = 1; a < c.size; ++a) {
            ASSERT_EQ(slow.mul(a, f.inverse(a)), 1) << "a=" << a;
            ASSERT_EQ(f.multiply(a, 0), 0);
            ASSERT_EQ(f.multiply(0, a), 0);
            ASSERT_EQ(f.multiply(a, 1), a);
        }
        // GF(1024) has about a million pairs, GF(4096) nearly 17 million. The fixed seed above
        // makes the sampled pairs the same on each run.
        if (c.size <= 1024) {
            for (int a = 0; a < c.size; ++a)
                for (int b = 0; b < c.size; ++b) ASSERT_EQ(f.multiply(a, b), slow.mul(a, b)) << a << "*" << b;
        } else {
            std::uniform_int_distribution<int> any(0, c.size - 1);
            for (int i = 0; i < 200000; ++i) {
                const int a = any(rng), b = any(rng);
                ASSERT_EQ(f.multiply(a, b), slow.mul(a, b)) << a << "*" << b;
            }
        }
    }
}

TEST(GenericGF, ErrorsAndBoundsChecks) {
    GenericGF& p = GenericGF::AztecParam;
    EXPECT_EQ(thrownText<ArithmeticException>([&] { p.inverse(0); }), "Arithmetic Exception");
    EXPECT_EQ(thrownText<IllegalArgumentException>([&] { p.log(0); }), "Log praram is zero");
    // The caller owns a monomial, so the delete frees it should the call return instead of
    // throwing.
    EXPECT_EQ(thrownText<IllegalArgumentException>([&] { delete p.buildMonomial(-1, 5); }), "degree < 0");
    // Elements and exponents outside the field never reach past a table.
    EXPECT_THROW(p.exp(16), std::out_of_range);
    EXPECT_THROW(p.exp(-1), std::out_of_range);
    EXPECT_THROW(p.log(16), std::out_of_range);
    EXPECT_THROW(p.log(-3), std::out_of_range);
    EXPECT_THROW(p.inverse(16), std::out_of_range);
    EXPECT_THROW(p.multiply(16, 1), std::out_of_range);
    EXPECT_THROW(p.multiply(1, -1), std::out_of_range);
    EXPECT_THROW(p.multiply(4095, 4095), std::out_of_range);
    // The exp table has one entry per element, so 4095 is the last valid exponent here and 4096
    // the first past the end.
    EXPECT_THROW(GenericGF::AztecData12.exp(4096), std::out_of_range);
    // A zero operand gives 0 before anything is looked up.
    EXPECT_EQ(p.multiply(0, 99), 0);
}

TEST(GenericGF, ParametersThatDefineNoField) {
    struct Bad {
        int primitive, size;
    };
    // Not a power of two, empty, negative, too large, and x^4+x^3+x^2+x+1,
    // which is irreducible but leaves alpha with order 5.
    for (Bad b : {Bad{0x13, 15}, Bad{0x13, 0}, Bad{0x13, -16}, Bad{0x2011, 8192}, Bad{0x1F, 16}, Bad{0x12, 16}}) {
        SCOPED_TRACE(std::to_string(b.primitive) + "/" + std::to_string(b.size));
        // Construction has to succeed even for bad parameters; the error comes with the first use.
        // The last pair, 0x12, is x^4 + x: the powers of alpha run 1, 2, 4, 8, 2 and do not return
        // to 1.
        GenericGF f(b.primitive, b.size);
        EXPECT_EQ(f.getSize(), b.size);
        EXPECT_EQ(thrownText<IllegalArgumentException>([&] { f.multiply(2, 3); }),
                  "GenericGF parameters do not define a field");
        // Exponent 0 would be in range for a proper field, so this error has to come from the
        // parameters and not from a bounds check.
        EXPECT_THROW(f.exp(0), IllegalArgumentException);
        EXPECT_THROW(f.GetZero(), IllegalArgumentException);
    }
    // The smallest field: its one nonzero element is 1, and alpha, 2 XOR 3, is 1 as well.
    GenericGF tiny(0x3, 2);
    EXPECT_EQ(tiny.multiply(1, 1), 1);
    EXPECT_EQ(tiny.inverse(1), 1);
}

TEST(GenericGF, ConstantPolynomialsAndMonomials) {
    GenericGF& p = GenericGF::AztecParam;
    GenericGFPoly* zero = p.GetZero();
    // The constant polynomials stay with the field, which returns the same object on each call;
    // callers must not delete them.
    EXPECT_EQ(zero, p.GetZero());
    EXPECT_TRUE(zero->isZero());
    EXPECT_EQ(zero->getCoefficients(), std::vector<int>{0});
    EXPECT_EQ(p.GetOne()->getCoefficients(), std::vector<int>{1});
    EXPECT_EQ(p.GetOne(), p.GetOne());
    EXPECT_NE(GenericGF::AztecData6.GetZero(), zero);

    std::unique_ptr<GenericGFPoly> m(p.buildMonomial(3, 0));
    EXPECT_TRUE(m->isZero());
    EXPECT_EQ(m->getCoefficients(), std::vector<int>{0});
    EXPECT_NE(m.get(), zero);  // a copy the caller owns
    // Coefficients are stored highest degree first, so 5x^2 becomes {5, 0, 0}.
    m.reset(p.buildMonomial(2, 5));
    EXPECT_EQ(m->getCoefficients(), (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(m->getField(), &p);
}

TEST(GenericGF, CopyHasItsOwnTablesAndPolynomials) {
    GenericGF copy(GenericGF::AztecData8);
    EXPECT_EQ(copy.getSize(), 256);
    for (int a = 0; a < 256; a += 7) EXPECT_EQ(copy.multiply(a, 201), GenericGF::AztecData8.multiply(a, 201));
    EXPECT_NE(copy.GetZero(), GenericGF::AztecData8.GetZero());
    // A polynomial shared with the original would name AztecData8 as its field here.
    EXPECT_EQ(copy.GetZero()->getField(), &copy);
}

TEST(GenericGF, ConstantPolynomialsBuiltOnceAcrossThreads) {
    // A field of its own, since another test may already have made a static field build its
    // constant polynomials. Here the first GetOne calls come from the competing threads.
    GenericGF f(0x43, 64);
    std::vector<GenericGFPoly*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is not resized, so the writes do not
    // conflict.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&f, &seen, i] { seen[i] = f.GetOne(); });
    for (std::thread& t : threads) t.join();
    for (GenericGFPoly* p : seen) EXPECT_EQ(p, f.GetOne());
}

}  // namespace
