// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonExceptions.h"

using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::GenericGFPoly;
using Aztec::ReedSolomon::IllegalArgumentException;
using Poly = std::unique_ptr<GenericGFPoly>;
using Coeffs = std::vector<int>;

namespace {

GenericGF* const kParam = &GenericGF::AztecParam;

// Takes coefficients highest degree first and gives the caller ownership. The polynomial refers to
// its field by pointer, so the field must outlive it; the static fields used here do.
Poly make(const Coeffs& c, GenericGF* f = kParam) { return Poly(new GenericGFPoly(f, c)); }

template <class F>
std::string argumentError(F f) {
    try {
        f();
    } catch (const IllegalArgumentException& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

TEST(GenericGFPoly, ConstructionStripsLeadingZeros) {
    struct Case {
        Coeffs in, out;
    };
    // An all-zero input keeps a single 0, so the list is never empty and the zero polynomial has
    // degree 0. Trailing zeros are low-order terms and must stay: {3, 0, 0} is 3x^2.
    for (const Case& c : {Case{{0, 0, 5, 1}, {5, 1}}, Case{{0, 0, 0}, {0}}, Case{{0}, {0}}, Case{{7}, {7}},
                          Case{{3, 0, 0}, {3, 0, 0}}}) {
        Poly p = make(c.in);
        EXPECT_EQ(p->getCoefficients(), c.out);
        EXPECT_EQ(p->getDegree(), static_cast<int>(c.out.size()) - 1);
        EXPECT_EQ(p->isZero(), c.out == Coeffs{0});
    }
    EXPECT_EQ(argumentError([] { make({}); }), "Coefficients is null or empty");
    EXPECT_EQ(argumentError([] { make({1}, nullptr); }), "GenericGF field is null");
    // The cast gives the null a type, which selects the constructor taking a polynomial pointer.
    EXPECT_EQ(argumentError([] { GenericGFPoly copy(static_cast<const GenericGFPoly*>(nullptr)); }),
              "Polynomial is null");
}

TEST(GenericGFPoly, CoefficientByDegree) {
    // This is 5x^2 + 3. A degree d lies at index 2 - d, the reverse of the storage order.
    Poly p = make({5, 0, 3});
    EXPECT_EQ(p->getCoefficient(0), 3);
    EXPECT_EQ(p->getCoefficient(1), 0);
    EXPECT_EQ(p->getCoefficient(2), 5);
    EXPECT_THROW(p->getCoefficient(3), std::out_of_range);
    EXPECT_THROW(p->getCoefficient(-1), std::out_of_range);
    // This is the smallest int, written as a difference because 2147483648 does not fit in an int.
    // Computing 2 minus it would overflow, so the degree has to be checked first.
    EXPECT_THROW(p->getCoefficient(-2147483647 - 1), std::out_of_range);
}

TEST(GenericGFPoly, EvaluateAt) {
    Poly p = make({1, 0, 3});
    EXPECT_EQ(p->evaluateAt(0), 3);
    // Addition is XOR: 1 XOR 0 XOR 3 is 2. At 2 the value is 4 XOR 3, or 7.
    EXPECT_EQ(p->evaluateAt(1), 2);
    EXPECT_EQ(p->evaluateAt(2), 7);
    // Horner: 9 * 9 = 13, 13 XOR 3 = 14
    EXPECT_EQ(p->evaluateAt(9), 14);
    EXPECT_THROW(p->evaluateAt(16), std::out_of_range);
}

TEST(GenericGFPoly, AddOrSubstract) {
    Poly a = make({1, 2, 3});
    // In these fields a value is its own negative, so adding a polynomial to itself cancels every
    // term.
    Poly sum(a->addOrSubstract(a.get()));
    EXPECT_TRUE(sum->isZero());
    // The result {0, 0, 3} has to be stripped to {3}. The temporary operand lives until the end of
    // the statement, long enough for the call.
    sum.reset(a->addOrSubstract(make({1, 2, 0}).get()));
    EXPECT_EQ(sum->getCoefficients(), Coeffs{3});
    // The shorter operand is aligned at the constant term: 1, then 4 XOR 2 = 6, then 1 XOR 3 = 2.
    sum.reset(make({4, 1})->addOrSubstract(a.get()));
    EXPECT_EQ(sum->getCoefficients(), (Coeffs{1, 6, 2}));
    // Adding zero still has to return a new object. Were it a itself, two unique_ptrs would delete
    // the same polynomial.
    sum.reset(kParam->GetZero()->addOrSubstract(a.get()));
    EXPECT_EQ(sum->getCoefficients(), (Coeffs{1, 2, 3}));
    EXPECT_NE(sum.get(), a.get());
    sum.reset(a->addOrSubstract(kParam->GetZero()));
    EXPECT_EQ(sum->getCoefficients(), (Coeffs{1, 2, 3}));
}

TEST(GenericGFPoly, Multiply) {
    for (GenericGF* f : {&GenericGF::AztecData12, &GenericGF::AztecData10, &GenericGF::AztecData8,
                         &GenericGF::AztecData6, &GenericGF::AztecParam}) {
        // The two middle terms of the square are equal and cancel, which leaves x^2 + 1 in every
        // field.
        Poly xPlusOne = make({1, 1}, f);
        Poly square(xPlusOne->multiply(xPlusOne.get()));
        EXPECT_EQ(square->getCoefficients(), (Coeffs{1, 0, 1})) << f->getSize();
    }
    Poly a = make({2, 3});
    Poly p(a->multiply(make({4, 5}).get()));  // 8x^2 + (2*5 + 3*4) x + 3*5
    // In numbers the result is {8, 6, 15}: 2*5 = 10 and 3*4 = 12, and 10 XOR 12 is 6.
    EXPECT_EQ(p->getCoefficients(), (Coeffs{8, kParam->multiply(2, 5) ^ kParam->multiply(3, 4), kParam->multiply(3, 5)}));
    p.reset(a->multiply(kParam->GetZero()));
    EXPECT_TRUE(p->isZero());
    p.reset(a->multiply(0));
    EXPECT_TRUE(p->isZero());
    p.reset(a->multiply(1));
    EXPECT_EQ(p->getCoefficients(), (Coeffs{2, 3}));
    // 9 is the inverse of 2, so the leading coefficient becomes 1; the other is 3*9 = 8.
    p.reset(a->multiply(9));
    EXPECT_EQ(p->getCoefficients(), (Coeffs{1, kParam->multiply(3, 9)}));
}

TEST(GenericGFPoly, MultiplyByMonomial) {
    Poly a = make({1, 1});
    // The arguments are degree, then coefficient: multiplying by x^2 appends two zeros.
    Poly p(a->multiplyByMonomial(2, 1));
    EXPECT_EQ(p->getCoefficients(), (Coeffs{1, 1, 0, 0}));
    p.reset(a->multiplyByMonomial(1, 3));
    EXPECT_EQ(p->getCoefficients(), (Coeffs{3, 3, 0}));
    p.reset(a->multiplyByMonomial(2, 0));
    EXPECT_TRUE(p->isZero());
    EXPECT_EQ(argumentError([&] { delete a->multiplyByMonomial(-1, 1); }), "Degree < 0");
}

TEST(GenericGFPoly, Divide) {
    // divide returns a new vector of two raw pointers, quotient then remainder. This unique_ptr
    // frees the vector alone, so q and r below have to take over the polynomials.
    std::unique_ptr<std::vector<GenericGFPoly*>> qr(make({1, 0, 1})->divide(make({1, 1}).get()));
    ASSERT_EQ(qr->size(), 2u);
    Poly q((*qr)[0]), r((*qr)[1]);
    EXPECT_EQ(q->getCoefficients(), (Coeffs{1, 1}));
    EXPECT_TRUE(r->isZero());

    // (x^3 + 5) / (3x + 1): quotient * divisor + remainder gives the dividend back.
    Poly dividend = make({1, 0, 0, 5}), divisor = make({3, 1});
    // Frees the first vector; its two polynomials are already owned by q and r.
    qr.reset(dividend->divide(divisor.get()));
    q.reset((*qr)[0]);
    r.reset((*qr)[1]);
    // The quotient is {14, 11, 8} and the remainder 13. The leading 14 is the inverse of 3, and
    // the remainder's degree has to be below the divisor's.
    EXPECT_EQ(q->getDegree(), 2);
    EXPECT_EQ(r->getDegree(), 0);
    Poly back(q->multiply(divisor.get()));
    // The sum is a separate object, built before reset frees the old product it was computed from.
    back.reset(back->addOrSubstract(r.get()));
    EXPECT_EQ(back->getCoefficients(), dividend->getCoefficients());

    EXPECT_EQ(argumentError([] { delete make({1, 1})->divide(kParam->GetZero()); }), "Divide by 0");
}

TEST(GenericGFPoly, DifferentFieldsAndNullOperands) {
    Poly a = make({1, 1});
    // The coefficients equal those of a, so the field is the sole difference that can raise the
    // error.
    Poly b = make({1, 1}, &GenericGF::AztecData6);
    const std::string mismatch = "GenericGFPolys do not have the same GenericGF field";
    EXPECT_EQ(argumentError([&] { delete a->addOrSubstract(b.get()); }), mismatch);
    EXPECT_EQ(argumentError([&] { delete a->multiply(b.get()); }), mismatch);
    EXPECT_EQ(argumentError([&] { delete a->divide(b.get()); }), mismatch);
    EXPECT_EQ(argumentError([&] { delete a->addOrSubstract(nullptr); }), "Polynomial is null");
    EXPECT_EQ(argumentError([&] { delete a->multiply(static_cast<GenericGFPoly*>(nullptr)); }), "Polynomial is null");
}

TEST(GenericGFPoly, ToString) {
    // Coefficients are printed as powers of alpha, written a: 3 is a^4, 2 is plain a, 9 is a^14. A
    // coefficient of 1 is shown only in the constant term, and zero terms are left out, so the
    // zero polynomial gives an empty string.
    EXPECT_EQ(make({1, 0, 3})->toString(), "x^2 + a^4");
    EXPECT_EQ(make({2, 1, 1})->toString(), "ax^2 + x + 1");
    EXPECT_EQ(make({9, 0})->toString(), "a^14x");
    EXPECT_EQ(make({0})->toString(), "");
}

}  // namespace
