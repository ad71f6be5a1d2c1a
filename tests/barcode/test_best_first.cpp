// SPDX-License-Identifier: Apache-2.0
// The streamed selection of the k best against a partial sort of the whole
// stream: the same values in the same order, ties included.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/passes/thermal_print/BestFirst.h"

using AztecCore::Barcode::BestFirst;

namespace {

// a value of the stream and its place in it
using Item = std::pair<int, int>;

bool higher(const Item& a, const Item& b) { return a.first > b.first; }

}  // namespace

TEST(BestFirst, TakesWhatAPartialSortPutsFirst) {
    struct Case {
        int n, k, distinct;  // stream length, kept, distinct values (few: many ties)
    } cases[] = {{0, 6, 3}, {1, 6, 3}, {5, 6, 2}, {6, 6, 2}, {7, 6, 2}, {100, 1, 4}, {100, 6, 1},
                 {1000, 6, 3}, {1000, 6, 1000}, {5000, 8, 20}, {300, 0, 5}};
    for (const Case& c : cases)
        for (unsigned int seed = 1; seed <= 20; ++seed) {
            std::mt19937 rng(seed);
            std::vector<Item> stream;
            for (int i = 0; i < c.n; ++i)
                stream.push_back({static_cast<int>(rng() % static_cast<unsigned int>(c.distinct)), i});
            BestFirst<Item, bool (*)(const Item&, const Item&)> best(static_cast<size_t>(c.k), higher);
            for (const Item& v : stream) best.add(v);
            const std::vector<Item> got = best.take();

            std::vector<Item> sorted = stream;
            const size_t keep = std::min<size_t>(static_cast<size_t>(c.k), sorted.size());
            std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(keep), sorted.end(),
                              higher);
            sorted.resize(keep);
            ASSERT_EQ(got, sorted) << "n " << c.n << " k " << c.k << " distinct " << c.distinct << " seed " << seed;
        }
}
