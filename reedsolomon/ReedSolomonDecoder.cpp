// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/ReedSolomonDecoder.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/LogDomainArithmetic.h"
#include "reedsolomon/ReedSolomonExceptions.h"
#include "reedsolomon/Syndromes.h"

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

enum class RootSearch { InBlock, OutsideBlock, TooFew, NotAllInBlock };

// Roots of the error locator sigma (coefficients highest degree first) as
// positions p counted from the end of the block: sigma(alpha^-p) = 0, so the
// locator is alpha^p. The block's own positions 0 .. n - 1 come first, and
// only where they hold fewer roots than sigma's degree e does the search go
// on over the others, and only as long as it can still tell whether all e
// roots exist (a root outside the block) or not; with `blockOnly`, not at
// all (NotAllInBlock where they hold fewer). Chien's recurrence: the log of
// term d at p + 1 is its log at p minus d.
RootSearch findRootPositions(const LogDomainArithmetic& f, const std::vector<int>& sigma, int n,
                             std::vector<int>& positions, bool blockOnly) {
    const int e = static_cast<int>(sigma.size()) - 1;
    const int order = f.groupOrder();
    std::vector<int> termLogs, termSteps;
    termLogs.reserve(sigma.size());
    termSteps.reserve(sigma.size());
    for (int d = 0; d <= e; ++d) {
        const int c = sigma[static_cast<std::size_t>(e - d)];
        if (c == 0) continue;
        termLogs.push_back(f.log(c));
        termSteps.push_back(d % order);
    }
    const std::size_t terms = termLogs.size();
    int found = 0;
    for (int p = 0; p < order; ++p) {
        if (found == e || (p >= n && (blockOnly || order - p < e - found))) break;
        int value = 0;
        for (std::size_t t = 0; t < terms; ++t) {
            value ^= f.exp(termLogs[t]);
            const int next = termLogs[t] - termSteps[t];
            termLogs[t] = next < 0 ? next + order : next;
        }
        if (value != 0) continue;
        ++found;
        if (p < n) positions.push_back(p);
    }
    if (found != e) return blockOnly ? RootSearch::NotAllInBlock : RootSearch::TooFew;
    return static_cast<int>(positions.size()) == e ? RootSearch::InBlock : RootSearch::OutsideBlock;
}

}  // namespace

ReedSolomonDecoder::ReedSolomonDecoder(GenericGF* f) : field(f) {}

ReedSolomonDecoder::~ReedSolomonDecoder() { field = nullptr; }

int ReedSolomonDecoder::decode(std::vector<int>& block, int k) { return decode(block, k, k / 2); }

int ReedSolomonDecoder::decode(std::vector<int>& block, int k, int maxErrors) {
    return decode(block, k, maxErrors, nullptr);
}

int ReedSolomonDecoder::decode(std::vector<int>& block, int k, int maxErrors, SyndromeMemo* memo) {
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

    // syndromeCoefficients[k - 1 - i] holds s_i, the coefficient of x^i.
    const LogDomainArithmetic f(*field);
    const std::vector<int> syndromes = memo ? memo->syndromesOf(field, f, block, k) : syndromesOf(f, block, k);
    std::vector<int> syndromeCoefficients(syndromes.rbegin(), syndromes.rend());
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
    if (sigma->getDegree() > maxErrors) throw ReedSolomonException("More errors than the caller takes");
    // Positions are all checked before the block is touched, so a failure
    // leaves it as it was.
    std::vector<int> fromEnd;
    switch (findRootPositions(f, sigma->getCoefficients(), n, fromEnd, memo != nullptr)) {
        case RootSearch::TooFew: throw ReedSolomonException("Error locator degree does not match number of roots");
        case RootSearch::OutsideBlock: throw ReedSolomonException("Bad error location");
        case RootSearch::NotAllInBlock: throw ReedSolomonException("Error locator roots not all within the block");
        case RootSearch::InBlock: break;
    }
    std::vector<int> locators(fromEnd.size());
    for (std::size_t j = 0; j < fromEnd.size(); ++j) locators[j] = f.exp(fromEnd[j]);
    std::unique_ptr<std::vector<int>> magnitudes(findErrorMagnitudes(omega.get(), &locators, true));
    const std::size_t e = locators.size();
    std::vector<std::size_t> positions(e);
    for (std::size_t j = 0; j < e; ++j) positions[j] = static_cast<std::size_t>(n - 1 - fromEnd[j]);
    for (std::size_t j = 0; j < e; ++j) block[positions[j]] ^= (*magnitudes)[j];

    // The corrected block must be a codeword. Its syndromes are the received
    // ones plus Y_j * X_j^(i+1) for each correction, which costs k * e
    // products instead of another k * n.
    for (std::size_t j = 0; j < e; ++j) {
        const int x = locators[j];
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

    const LogDomainArithmetic f(*field);
    const auto degree = [](const std::vector<int>& p) { return static_cast<int>(p.size()) - 1; };
    std::vector<int> rLast = a->getCoefficients();
    std::vector<int> r = b->getCoefficients();
    std::vector<int> tLast{0};
    std::vector<int> t{1};

    while (degree(r) >= R / 2) {
        std::vector<int> rLastLast = std::move(rLast);
        std::vector<int> tLastLast = std::move(tLast);
        rLast = std::move(r);
        tLast = std::move(t);
        if (rLast[0] == 0) throw ReedSolomonException("r_{i-1} was zero");

        r = std::move(rLastLast);
        const std::vector<int> quotient = f.divide(r, rLast);
        t = f.multiplyAdd(quotient, tLast, tLastLast);
    }

    const int sigmaTildeAtZero = t.back();
    if (sigmaTildeAtZero == 0) throw ReedSolomonException("sigmaTilde(0) was zero");
    const int inverse = field->inverse(sigmaTildeAtZero);
    std::vector<int> sigmaCoefficients = f.scaled(t, inverse);
    std::vector<int> omegaCoefficients = f.scaled(r, inverse);
    std::unique_ptr<GenericGFPoly> sigma(new GenericGFPoly(field, sigmaCoefficients));
    std::unique_ptr<GenericGFPoly> omega(new GenericGFPoly(field, omegaCoefficients));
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
