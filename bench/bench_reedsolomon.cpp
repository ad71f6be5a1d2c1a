// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon decoding time for the largest Aztec block (32 layers: 1664
// 12-bit codewords) and for a mode message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <random>
#include <vector>

#include "reedsolomon/GenericGF.h"
#include "reedsolomon/ReedSolomonDecoder.h"
#include "reedsolomon/Syndromes.h"
#include "tests/reedsolomon/ReedSolomonTestEncoder.h"

namespace {

using Aztec::ReedSolomon::GenericGF;
using Aztec::ReedSolomon::ReedSolomonDecoder;

// n counts the whole block and k its check words, so 1664 and 400 leave 1264 data words. SlowField
// encodes with `primitive` while the decoder works in `field`; both must describe the same field,
// or the check before the timed loop fails.
void BM_decode(benchmark::State& state, GenericGF* field, int primitive, int n, int k, int errors) {
    const vorlix_test::SlowField slow{primitive, field->getSize()};
    std::mt19937 rng(static_cast<unsigned>(n * 7919 + k));
    std::uniform_int_distribution<int> word(0, field->getSize() - 1);
    std::vector<int> data(static_cast<std::size_t>(n - k));
    for (int& d : data) d = word(rng);
    const std::vector<int> codeword = slow.encode(data, k);

    std::vector<int> received(codeword);
    // Taking the first entries of a shuffled index list hits no word twice, and a delta of at
    // least 1 means each XOR changes its word. Exactly `errors` words therefore differ, which the
    // comparison with decode's return value relies on.
    std::vector<int> positions(codeword.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), rng);
    std::uniform_int_distribution<int> delta(1, field->getSize() - 1);
    for (int i = 0; i < errors; ++i) received[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])] ^= delta(rng);

    ReedSolomonDecoder decoder(field);
    std::vector<int> block(received);
    if (decoder.decode(block, k) != errors || block != codeword) {
        state.SkipWithError("block not corrected");
        return;
    }
    for (auto _ : state) {
        // decode corrects the block in place, so without this reset only the first iteration would
        // have errors to find. The copy is part of the measured time.
        block = received;
        benchmark::DoNotOptimize(decoder.decode(block, k));
        benchmark::ClobberMemory();
    }
    state.counters["errors"] = errors;
}

// A block of random words, as sampled from a symbol whose data is garbage:
// every decode runs the whole algorithm and fails.
// With `differing` > 0, through a memory of the frame's blocks that holds the
// same block with that many words changed, as the repeated readings of one
// symbol in a frame decode it.
void BM_decodeGarbage(benchmark::State& state, GenericGF* field, int n, int k, int differing = 0) {
    std::mt19937 rng(static_cast<unsigned>(n * 31 + k));
    std::uniform_int_distribution<int> word(0, field->getSize() - 1);
    std::vector<int> received(static_cast<std::size_t>(n));
    for (int& w : received) w = word(rng);
    std::vector<int> earlier(received);
    // Spreads the changes evenly: 1664 / 20 = 83 gives positions 0, 83, up to 1577. Flipping the
    // lowest bit keeps a word inside the field. With `differing` 0 the body, and so the division,
    // never runs.
    for (int i = 0; i < differing; ++i) earlier[static_cast<std::size_t>(i * (n / differing))] ^= 1;
    ReedSolomonDecoder decoder(field);
    std::vector<int> block;
    for (auto _ : state) {
        block = received;
        // Made anew in each iteration, so that the timed decode meets only the block primed below
        // and not its own result from the iteration before.
        Aztec::ReedSolomon::SyndromeMemo memo;
        try {
            if (differing > 0) {
                state.PauseTiming();
                std::vector<int> first(earlier);
                try {
                    // Fills the memo while the timer is paused. This decode is expected to throw
                    // too, and the exception is dropped because only the memo is wanted.
                    decoder.decode(first, k, k / 2, &memo);
                } catch (const std::exception&) {
                }
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(differing > 0 ? decoder.decode(block, k, k / 2, &memo) : decoder.decode(block, k));
            // Reached only when decode returns normally; throwing is the expected outcome here.
            state.SkipWithError("a random block decoded");
            return;
        } catch (const std::exception&) {
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_decodeGarbage, gf4096_n1664_k1656, &GenericGF::AztecData12, 1664, 1656)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_decodeGarbage, gf4096_n1664_k1655, &GenericGF::AztecData12, 1664, 1655)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_decodeGarbage, gf4096_n1664_k1656_repeated_20_differ, &GenericGF::AztecData12, 1664, 1656, 20)

    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_decodeGarbage, gf1024_n600_k300, &GenericGF::AztecData10, 600, 300)
    ->Unit(benchmark::kMicrosecond);
// 200 errors are k / 2 for 400 check words, the most that Reed-Solomon corrects at unknown
// positions; the mode message case below sits at the same limit with 3 of 6.
BENCHMARK_CAPTURE(BM_decode, gf4096_n1664_k400_e200, &GenericGF::AztecData12, 0x1069, 1664, 400, 200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_decode, gf4096_n1664_k400_e0, &GenericGF::AztecData12, 0x1069, 1664, 400, 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_decode, gf16_n10_k6_e3, &GenericGF::AztecParam, 0x13, 10, 6, 3)
    ->Unit(benchmark::kMicrosecond);
