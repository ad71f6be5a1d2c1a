// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon error correction of Aztec codeword blocks.
#pragma once

#include <vector>

namespace Aztec {
namespace ReedSolomon {

class GenericGF;
class GenericGFPoly;
class SyndromeMemo;

// Corrects errors (no erasures) in a block whose check words come from the
// generator polynomial with roots alpha^1 .. alpha^k, as ISO/IEC 24778 has it.
// Syndromes, the extended Euclidean algorithm, a root search over the whole
// field and Forney's formula.
class ReedSolomonDecoder {
public:
    // The field is borrowed and must outlive the decoder.
    explicit ReedSolomonDecoder(GenericGF* field);
    ReedSolomonDecoder(const ReedSolomonDecoder&) = delete;
    ReedSolomonDecoder& operator=(const ReedSolomonDecoder&) = delete;
    ~ReedSolomonDecoder();

    // Corrects `block` in place (element 0 is the coefficient of x^(n-1), the
    // last k elements are the check words) and returns the number of corrected
    // codewords, never more than k / 2; k <= 0 returns n without looking at
    // the block. Raises ReedSolomonException when the block cannot be
    // corrected within k / 2 errors, and then leaves it as it was;
    // IllegalArgumentException when k > n or n >= field size.
    int decode(std::vector<int>& block, int k);
    // The same for a caller that takes at most `maxErrors` corrections (at
    // most k / 2 count): a block that needs more raises ReedSolomonException
    // as soon as its error locator shows it, before the root search, the
    // dearest step of a failure.
    int decode(std::vector<int>& block, int k, int maxErrors);
    // The same corrections and outcome for a caller that reads one symbol
    // again and again and tells only success from failure. The syndromes
    // come through `memo` (borrowed; null is the overload above): a reading
    // a few words off an earlier one pays k products per differing word
    // instead of k per word (Syndromes.h). Where the locator's roots are not
    // all among the block's positions, the root search stops there and
    // raises ReedSolomonException("Error locator roots not all within the
    // block") instead of searching the rest of the field to tell the two
    // texts above apart: on a block of garbage, that search is the dearer
    // half of a failure.
    int decode(std::vector<int>& block, int k, int maxErrors, SyndromeMemo* memo);

    // a and b are borrowed. Returns a new vector holding the new error locator
    // and then the new error evaluator; the caller deletes all three.
    std::vector<GenericGFPoly*>* runEuclideanAlgorithm(GenericGFPoly* a, GenericGFPoly* b, int R);
    // sigma is borrowed. New vector of error locators (caller deletes).
    std::vector<int>* findErrorLocations(GenericGFPoly* errorLocator);
    // omega and the locators are borrowed. New vector of error values in the
    // order of the locators (caller deletes).
    std::vector<int>* findErrorMagnitudes(GenericGFPoly* errorEvaluator, std::vector<int>* errorLocations,
                                          bool extraFactor);

private:
    GenericGF* field;  // not owned
};

}  // namespace ReedSolomon
}  // namespace Aztec
