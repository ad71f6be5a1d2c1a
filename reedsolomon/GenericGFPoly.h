// SPDX-License-Identifier: Apache-2.0
// Polynomials with coefficients in one GenericGF field.
#pragma once

#include <string>
#include <vector>

namespace Aztec {
namespace ReedSolomon {

class GenericGF;

// Immutable polynomial; coefficients run from the highest degree down to the
// constant term, without leading zeros (the zero polynomial is the single 0).
// Every operation returning a GenericGFPoly* returns a new object that the
// caller deletes. The field is borrowed and must outlive the polynomial.
class GenericGFPoly {
public:
    // IllegalArgumentException for an empty list or a null field.
    GenericGFPoly(GenericGF* field, const std::vector<int>& coefficients);
    // Copy of `other` (borrowed); IllegalArgumentException when null.
    explicit GenericGFPoly(const GenericGFPoly* other);
    GenericGFPoly(const GenericGFPoly&) = delete;
    GenericGFPoly& operator=(const GenericGFPoly&) = delete;
    ~GenericGFPoly();

    std::vector<int> getCoefficients() const { return coefficients; }
    int getDegree() const { return static_cast<int>(coefficients.size()) - 1; }
    bool isZero() const { return coefficients[0] == 0; }
    // Coefficient of x^degree; std::out_of_range outside 0 .. getDegree().
    int getCoefficient(int degree) const;
    GenericGF* getField() const { return field; }

    int evaluateAt(int a) const;

    // The operand polynomials are borrowed. Polynomials of different fields
    // raise IllegalArgumentException.
    GenericGFPoly* addOrSubstract(const GenericGFPoly* other) const;
    GenericGFPoly* multiply(const GenericGFPoly* other) const;
    GenericGFPoly* multiply(int scalar) const;
    GenericGFPoly* multiplyByMonomial(int degree, int coefficient) const;
    // New vector holding the new quotient and then the new remainder; the
    // caller deletes the vector and both polynomials.
    std::vector<GenericGFPoly*>* divide(const GenericGFPoly* other) const;

    // Readable form with coefficients as powers of alpha, e.g. "x^2 + a^4".
    std::string toString() const;

private:
    void _checkSameField(const GenericGFPoly* other) const;

    GenericGF* field;
    std::vector<int> coefficients;
};

}  // namespace ReedSolomon
}  // namespace Aztec
