// SPDX-License-Identifier: Apache-2.0
// What the mapping fits of one later pass may still spend within a frame, in
// gray samples taken under candidate mappings. A fit scores a few hundred
// candidate mappings of a symbol, and a pass may fit several candidates
// whose mode messages read while their data does not: without a bound a
// frame could cost seconds. The first fit of a pass always runs; a fit
// starts only while the pass's fits have spent less than the limit, so a
// pass's fits cost at most the limit and one fit. One budget for all passes
// of a frame would leave nothing to the last ones, which read symbols the
// earlier ones fit in vain (a symbol on a cylinder).
#pragma once

namespace AztecCore {
namespace Barcode {

class FitBudget {
public:
    bool allows() const { return spent < limit; }
    void spend(long long samples) { spent += samples > 0 ? samples : 0; }
    long long used() const { return spent; }

private:
    // about one refit of a symbol of 33 modules or more: with 8 M, seven
    // passes fitting a fuzzed noise frame took a second over three reads
    static constexpr long long limit = 3'000'000;
    long long spent = 0;
};

}  // namespace Barcode
}  // namespace AztecCore
