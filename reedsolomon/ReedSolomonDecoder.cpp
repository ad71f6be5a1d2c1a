#include "reedsolomon/ReedSolomonDecoder.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonExceptions.h"

namespace Aztec {
namespace ReedSolomon {

namespace {

const char* const kNullField = "GenericGF field is null";
const char* const kNullPoly = "Polynomial is null";
const char* const kFieldMismatch = "GenericGFPolys do not have the same GenericGF field";

void checkPoly(const GenericGFPoly* p, const GenericGF* field) {
    if (p == nullptr) throw IllegalArgumentException(kNullPoly);
    if (p->getField() != field) throw IllegalArgumentException(kFieldMismatch);
}

// Long division of `dividend` by `divisor` (coefficient lists, highest degree
// first, divisor without leading zero) on one working copy instead of a new
// polynomial per step. Returns the quotient list; `dividend` becomes the
// remainder list (empty when the remainder is 0).
std::vector<int> divideInPlace(const GenericGF& field, std::vector<int>& dividend, const std::vector<int>& divisor) {
    const std::size_t divisorDegree = divisor.size() - 1;
    const int inverseLeading = field.inverse(divisor[0]);
    std::vector<int> quotient(dividend.size() > divisorDegree ? dividend.size() - divisorDegree : 1, 0);
    std::size_t lead = 0;
    while (lead < dividend.size() && dividend[lead] == 0) ++lead;
    while (lead < dividend.size() && dividend.size() - 1 - lead >= divisorDegree) {
        const std::size_t d = dividend.size() - 1 - lead - divisorDegree;
        const int c = field.multiply(dividend[lead], inverseLeading);
        quotient[quotient.size() - 1 - d] ^= c;
        // The leading term cancels by construction.
        dividend[lead] = 0;
        for (std::size_t j = 1; j < divisor.size(); ++j) dividend[lead + j] ^= field.multiply(divisor[j], c);
        while (lead < dividend.size() && dividend[lead] == 0) ++lead;
    }
    dividend.erase(dividend.begin(), dividend.begin() + static_cast<std::ptrdiff_t>(lead));
    return quotient;
}

}  // namespace

ReedSolomonDecoder::ReedSolomonDecoder(GenericGF* f) : field(f) {}

ReedSolomonDecoder::~ReedSolomonDecoder() { field = nullptr; }

int ReedSolomonDecoder::decode(std::vector<int>& block, int k) {
    if (k <= 0) return block.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(block.size());
    if (field == nullptr) throw IllegalArgumentException(kNullField);
    field->CheckInit();
    const int size = field->getSize();
    // Beyond size - 1 words, positions alias (alpha^(size-1) = 1) and an
    // error would be "corrected" in the wrong word.
    if (block.size() >= static_cast<std::size_t>(size) || static_cast<std::size_t>(k) > block.size())
        throw IllegalArgumentException("Block size does not fit the code");
    const int n = static_cast<int>(block.size());
    for (int v : block) {
        if (v < 0 || v >= size) throw ReedSolomonException("Codeword outside the field");
    }

    // s_i = block(alpha^(i+1)) by Horner's rule, all k at once: the k chains
    // are independent, so table lookups of one overlap those of the others.
    // syndromeCoefficients[k - 1 - i] holds s_i, the coefficient of x^i.
    std::vector<int> points(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) points[static_cast<std::size_t>(k - 1 - i)] = field->exp(i + 1);
    std::vector<int> syndromeCoefficients(static_cast<std::size_t>(k), 0);
    for (int c : block) {
        for (std::size_t i = 0; i < syndromeCoefficients.size(); ++i)
            syndromeCoefficients[i] = field->multiply(points[i], syndromeCoefficients[i]) ^ c;
    }
    bool noError = true;
    for (int s : syndromeCoefficients) noError = noError && s == 0;
    if (noError) return 0;

    GenericGFPoly syndrome(field, syndromeCoefficients);
    std::unique_ptr<GenericGFPoly> monomial(field->buildMonomial(k, 1));
    std::unique_ptr<std::vector<GenericGFPoly*>> sigmaOmega(runEuclideanAlgorithm(monomial.get(), &syndrome, k));
    std::unique_ptr<GenericGFPoly> sigma((*sigmaOmega)[0]);
    std::unique_ptr<GenericGFPoly> omega((*sigmaOmega)[1]);
    // The Euclidean loop stops below k / 2 rounded down, so for odd k it can
    // return a locator of degree (k + 1) / 2: one error more than k check
    // words can correct, and the "correction" would land on some other
    // codeword.
    if (sigma->getDegree() > k / 2) throw ReedSolomonException("Too many errors for the check codewords");
    std::unique_ptr<std::vector<int>> locations(findErrorLocations(sigma.get()));
    std::unique_ptr<std::vector<int>> magnitudes(findErrorMagnitudes(omega.get(), locations.get(), true));

    // All positions are checked before the block is touched, so a failure
    // leaves it as it was.
    const std::size_t e = locations->size();
    std::vector<std::size_t> positions(e);
    for (std::size_t j = 0; j < e; ++j) {
        const int position = n - 1 - field->log((*locations)[j]);
        if (position < 0) throw ReedSolomonException("Bad error location");
        positions[j] = static_cast<std::size_t>(position);
    }
    for (std::size_t j = 0; j < e; ++j) block[positions[j]] ^= (*magnitudes)[j];

    // The corrected block must be a codeword. Its syndromes are the received
    // ones plus Y_j * X_j^(i+1) for each correction, which costs k * e
    // products instead of another k * n.
    for (std::size_t j = 0; j < e; ++j) {
        const int x = (*locations)[j];
        int power = x;
        for (int i = 0; i < k; ++i) {
            syndromeCoefficients[static_cast<std::size_t>(k - 1 - i)] ^= field->multiply((*magnitudes)[j], power);
            power = field->multiply(power, x);
        }
    }
    for (int s : syndromeCoefficients) {
        if (s != 0) {
            for (std::size_t j = 0; j < e; ++j) block[positions[j]] ^= (*magnitudes)[j];
            throw ReedSolomonException("Block is not a codeword after correction");
        }
    }
    return static_cast<int>(e);
}

std::vector<GenericGFPoly*>* ReedSolomonDecoder::runEuclideanAlgorithm(GenericGFPoly* a, GenericGFPoly* b, int R) {
    if (field == nullptr) throw IllegalArgumentException(kNullField);
    checkPoly(a, field);
    checkPoly(b, field);
    if (a->getDegree() < b->getDegree()) std::swap(a, b);

    std::unique_ptr<GenericGFPoly> rLast(new GenericGFPoly(a));
    std::unique_ptr<GenericGFPoly> r(new GenericGFPoly(b));
    std::unique_ptr<GenericGFPoly> tLast(new GenericGFPoly(field->GetZero()));
    std::unique_ptr<GenericGFPoly> t(new GenericGFPoly(field->GetOne()));

    while (r->getDegree() >= R / 2) {
        std::unique_ptr<GenericGFPoly> rLastLast = std::move(rLast);
        std::unique_ptr<GenericGFPoly> tLastLast = std::move(tLast);
        rLast = std::move(r);
        tLast = std::move(t);
        if (rLast->isZero()) throw ReedSolomonException("r_{i-1} was zero");

        std::vector<int> remainder = rLastLast->getCoefficients();
        const std::vector<int> quotient = divideInPlace(*field, remainder, rLast->getCoefficients());
        if (remainder.empty()) remainder.push_back(0);
        r.reset(new GenericGFPoly(field, remainder));

        const GenericGFPoly q(field, quotient);
        std::unique_ptr<GenericGFPoly> qt(q.multiply(tLast.get()));
        t.reset(qt->addOrSubstract(tLastLast.get()));
    }

    const int sigmaTildeAtZero = t->getCoefficient(0);
    if (sigmaTildeAtZero == 0) throw ReedSolomonException("sigmaTilde(0) was zero");
    const int inverse = field->inverse(sigmaTildeAtZero);
    std::unique_ptr<GenericGFPoly> sigma(t->multiply(inverse));
    std::unique_ptr<GenericGFPoly> omega(r->multiply(inverse));
    std::unique_ptr<std::vector<GenericGFPoly*>> result(new std::vector<GenericGFPoly*>());
    result->reserve(2);
    result->push_back(sigma.release());
    result->push_back(omega.release());
    return result.release();
}

std::vector<int>* ReedSolomonDecoder::findErrorLocations(GenericGFPoly* errorLocator) {
    if (field == nullptr) throw IllegalArgumentException(kNullField);
    checkPoly(errorLocator, field);
    const int e = errorLocator->getDegree();
    std::unique_ptr<std::vector<int>> result(new std::vector<int>());
    if (e == 1) {
        result->push_back(errorLocator->getCoefficient(1));
        return result.release();
    }
    result->reserve(static_cast<std::size_t>(e));
    const int size = field->getSize();
    // sigma(v) for v = 1, 2, ... by Horner's rule, a batch of points at a time
    // so that their independent lookups overlap; roots are taken in order.
    const std::vector<int> c = errorLocator->getCoefficients();
    constexpr int kBatch = 16;
    int values[kBatch];
    for (int v0 = 1; v0 < size && static_cast<int>(result->size()) < e; v0 += kBatch) {
        const int count = std::min(kBatch, size - v0);
        for (int j = 0; j < count; ++j) values[j] = c[0];
        for (std::size_t d = 1; d < c.size(); ++d) {
            for (int j = 0; j < count; ++j) values[j] = field->multiply(v0 + j, values[j]) ^ c[d];
        }
        for (int j = 0; j < count && static_cast<int>(result->size()) < e; ++j) {
            if (values[j] == 0) result->push_back(field->inverse(v0 + j));
        }
    }
    if (static_cast<int>(result->size()) != e)
        throw ReedSolomonException("Error locator degree does not match number of roots");
    return result.release();
}

std::vector<int>* ReedSolomonDecoder::findErrorMagnitudes(GenericGFPoly* errorEvaluator,
                                                          std::vector<int>* errorLocations, bool extraFactor) {
    if (field == nullptr) throw IllegalArgumentException(kNullField);
    checkPoly(errorEvaluator, field);
    if (errorLocations == nullptr) throw IllegalArgumentException("Error locations are null");
    const std::vector<int>& X = *errorLocations;
    std::unique_ptr<std::vector<int>> result(new std::vector<int>(X.size()));
    for (std::size_t i = 0; i < X.size(); ++i) {
        const int xiInverse = field->inverse(X[i]);
        int denominator = 1;
        for (std::size_t j = 0; j < X.size(); ++j) {
            if (j == i) continue;
            denominator = field->multiply(denominator, field->multiply(X[j], xiInverse) ^ 1);
        }
        int value = field->multiply(errorEvaluator->evaluateAt(xiInverse), field->inverse(denominator));
        if (extraFactor) value = field->multiply(value, xiInverse);
        (*result)[i] = value;
    }
    return result.release();
}

}  // namespace ReedSolomon
}  // namespace Aztec
