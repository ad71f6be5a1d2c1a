// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/GenericGFPoly.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace Aztec {
namespace ReedSolomon {

namespace {

const char* const kFieldMismatch = "GenericGFPolys do not have the same GenericGF field";
const char* const kNullPoly = "Polynomial is null";

}  // namespace

GenericGFPoly::GenericGFPoly(GenericGF* f, const std::vector<int>& c) : field(f) {
    if (field == nullptr) throw IllegalArgumentException("GenericGF field is null");
    if (c.empty()) throw IllegalArgumentException("Coefficients is null or empty");
    // Stops at the last entry, so one coefficient remains: {0, 0, 3} becomes {3}. The arithmetic
    // below relies on this trimming and passes in lists whose top terms may have cancelled.
    std::size_t first = 0;
    while (first + 1 < c.size() && c[first] == 0) ++first;
    // An all-zero list ends on its last 0, which is the zero polynomial.
    coefficients.assign(c.begin() + static_cast<std::ptrdiff_t>(first), c.end());
}

// The field starts as null so that other is tested before it is read.
GenericGFPoly::GenericGFPoly(const GenericGFPoly* other) : field(nullptr) {
    if (other == nullptr) throw IllegalArgumentException(kNullPoly);
    field = other->field;
    coefficients = other->coefficients;
}

GenericGFPoly::~GenericGFPoly() = default;

int GenericGFPoly::getCoefficient(int degree) const {
    if (degree < 0 || degree > getDegree()) throw std::out_of_range("GenericGFPoly: no coefficient of that degree");
    // The list runs downwards, so the index counts from the back: in {5, 0, 7} degree 2 is index 0
    // and degree 0 is index 2.
    return coefficients[coefficients.size() - 1 - static_cast<std::size_t>(degree)];
}

int GenericGFPoly::evaluateAt(int a) const {
    if (a == 0) return getCoefficient(0);
    // Each power of 1 is 1, so the value is the XOR of the coefficients and needs no products.
    if (a == 1) {
        int r = 0;
        for (int c : coefficients) r ^= c;
        return r;
    }
    int r = coefficients[0];
    // Horner's rule from the highest degree: {1, 0, 3} becomes ((1 * a) ^ 0) * a ^ 3, one product
    // for each degree.
    for (std::size_t i = 1; i < coefficients.size(); ++i) r = field->multiply(a, r) ^ coefficients[i];
    return r;
}

void GenericGFPoly::_checkSameField(const GenericGFPoly* other) const {
    if (other == nullptr) throw IllegalArgumentException(kNullPoly);
    // Fields are compared by address, so two GenericGF objects with equal parameters still count
    // as different.
    if (other->field != field) throw IllegalArgumentException(kFieldMismatch);
}

// One method serves both operations because adding and subtracting are the same XOR in a field of
// characteristic 2.
GenericGFPoly* GenericGFPoly::addOrSubstract(const GenericGFPoly* other) const {
    _checkSameField(other);
    // A copy, not the operand itself, since the caller deletes the result.
    if (isZero()) return new GenericGFPoly(other);
    if (other->isZero()) return new GenericGFPoly(this);
    const std::vector<int>* small = &coefficients;
    const std::vector<int>* large = &other->coefficients;
    if (small->size() > large->size()) std::swap(small, large);
    // Lines up the constant terms: with 4 and 2 coefficients d is 2, so the top two are taken over
    // unchanged.
    const std::size_t d = large->size() - small->size();
    std::vector<int> sum(*large);
    for (std::size_t i = d; i < large->size(); ++i) sum[i] ^= (*small)[i - d];
    return new GenericGFPoly(field, sum);
}

GenericGFPoly* GenericGFPoly::multiply(const GenericGFPoly* other) const {
    _checkSameField(other);
    // GetZero returns the field's own object, which the field's destructor deletes, so callers get
    // a copy.
    if (isZero() || other->isZero()) return new GenericGFPoly(field->GetZero());
    const std::vector<int>& a = coefficients;
    const std::vector<int>& b = other->coefficients;
    std::vector<int> product(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) product[i + j] ^= field->multiply(a[i], b[j]);
    }
    return new GenericGFPoly(field, product);
}

GenericGFPoly* GenericGFPoly::multiply(int scalar) const {
    if (scalar == 0) return new GenericGFPoly(field->GetZero());
    if (scalar == 1) return new GenericGFPoly(this);
    std::vector<int> product(coefficients.size());
    for (std::size_t i = 0; i < coefficients.size(); ++i) product[i] = field->multiply(coefficients[i], scalar);
    return new GenericGFPoly(field, product);
}

GenericGFPoly* GenericGFPoly::multiplyByMonomial(int degree, int coefficient) const {
    if (degree < 0) throw IllegalArgumentException("Degree < 0");
    if (coefficient == 0) return new GenericGFPoly(field->GetZero());
    // The zeros left at the end raise the degree: {3, 1} times 2x^2 gives {6, 2, 0, 0}.
    std::vector<int> product(coefficients.size() + static_cast<std::size_t>(degree), 0);
    for (std::size_t i = 0; i < coefficients.size(); ++i) product[i] = field->multiply(coefficients[i], coefficient);
    return new GenericGFPoly(field, product);
}

std::vector<GenericGFPoly*>* GenericGFPoly::divide(const GenericGFPoly* other) const {
    _checkSameField(other);
    if (other->isZero()) throw IllegalArgumentException("Divide by 0");
    std::unique_ptr<GenericGFPoly> quotient(new GenericGFPoly(field->GetZero()));
    std::unique_ptr<GenericGFPoly> remainder(new GenericGFPoly(this));
    const int denominatorLeadingTerm = other->getCoefficient(other->getDegree());
    const int inverseDenominatorLeadingTerm = field->inverse(denominatorLeadingTerm);
    // The zero polynomial has degree 0, so with a constant divisor the degree test alone would
    // never end the loop.
    while (remainder->getDegree() >= other->getDegree() && !remainder->isZero()) {
        const int degreeDifference = remainder->getDegree() - other->getDegree();
        const int scale = field->multiply(remainder->getCoefficient(remainder->getDegree()),
                                          inverseDenominatorLeadingTerm);
        std::unique_ptr<GenericGFPoly> term(other->multiplyByMonomial(degreeDifference, scale));
        std::unique_ptr<GenericGFPoly> iterationQuotient(field->buildMonomial(degreeDifference, scale));
        quotient.reset(quotient->addOrSubstract(iterationQuotient.get()));
        // term has the remainder's leading coefficient, so the XOR cancels it and the trimming
        // constructor lowers the degree or leaves zero, which brings the loop to its end.
        remainder.reset(remainder->addOrSubstract(term.get()));
    }
    std::unique_ptr<std::vector<GenericGFPoly*>> result(new std::vector<GenericGFPoly*>());
    // With room reserved, the two push_back calls cannot throw, and the smart pointers keep
    // ownership until both pointers are in the vector.
    result->reserve(2);
    result->push_back(quotient.get());
    result->push_back(remainder.get());
    quotient.release();
    remainder.release();
    return result.release();
}

std::string GenericGFPoly::toString() const {
    std::string text;
    for (int degree = getDegree(); degree >= 0; --degree) {
        const int c = getCoefficient(degree);
        if (c == 0) continue;
        if (!text.empty()) text += " + ";
        // A coefficient of 1 is left out except in the constant term, where it must be printed:
        // {1, 1} reads "x + 1".
        if (degree == 0 || c != 1) {
            const int p = field->log(c);
            if (p == 0) {
                text += "1";
            } else if (p == 1) {
                text += "a";
            } else {
                text += "a^" + std::to_string(p);
            }
        }
        if (degree != 0) text += degree == 1 ? "x" : "x^" + std::to_string(degree);
    }
    return text;
}

}  // namespace ReedSolomon
}  // namespace Aztec
