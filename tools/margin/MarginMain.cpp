// SPDX-License-Identifier: Apache-2.0
// vorlix-margin: the chance that the data stage accepts a grid that is not
// the symbol's. libzint symbols of every size, with 3, 4 or 5 check
// codewords and at the default level, are handed to the data stage as
// random grids, patterns, grids off by one module, in a wrong orientation,
// with a wrong layer count, or damaged; every accepted message that is not
// the payload is counted, for the data stage alone and with the
// verification margin the extra search passes apply.
//
// Exit status: 0 when the margin accepted no wrong message, 1 otherwise,
// 2 for bad options.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/margin/MarginSymbols.h"
#include "tools/margin/MarginTrials.h"

namespace {

using namespace vorlix_margin;

const char* const kUsage =
    "usage: vorlix-margin [--attempts N] [--threads N] [--seed N]\n"
    "  --attempts N  attempts in all (default 1000000)\n"
    "  --threads N   threads (default 4)\n"
    "  --seed N      seed of the grids and random payloads (default 1)\n";

constexpr int kLevels = 4;  // 3, 4, 5 check codewords, default level
const char* const kLevelNames[kLevels] = {"K=3", "K=4", "K=5", "default"};
const Family kFamilies[] = {Family::PeriodicText, Family::PeriodicDigits, Family::PeriodicBytes,
                            Family::RandomText};

struct Item {
    bool compact;
    int layers;
    int level;
};

bool number(const char* s, long long lo, long long hi, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s, &end, 10);
    return end != s && *end == 0 && v >= lo && v <= hi;
}

template <class Work>
void runThreads(int n, Work& work) {
    std::vector<std::thread> pool;
    for (int t = 0; t < n; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
}

double rate(long long n, long long d) { return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    long long attempts = 1000000, threads = 4, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long* target = a == "--attempts" ? &attempts : a == "--threads" ? &threads : a == "--seed" ? &seed : nullptr;
        const long long most = target == &threads ? 256 : 1000000000000LL;
        if (!target || i + 1 >= argc || !number(argv[++i], 1, most, *target)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    std::vector<Item> items;
    for (int level = 0; level < kLevels; ++level) {
        for (int l = 1; l <= 4; ++l) items.push_back({true, l, level});
        for (int l = 1; l <= 32; ++l) items.push_back({false, l, level});
    }
    // the symbols first, so that the attempts go to the sizes zint can make
    std::vector<std::vector<TrueSymbol>> symbols(items.size());
    std::atomic<size_t> next{0};
    auto make = [&] {
        for (size_t i = next++; i < items.size(); i = next++) {
            const Item& it = items[i];
            AztecCore::Barcode::BarCode shape;
            shape.subtype = it.compact ? AztecCore::Barcode::AztecCompact : AztecCore::Barcode::AztecFullrange;
            shape.setL(it.layers);
            const int k = it.level < 3 ? 3 + it.level : defaultCheckCodewords(shape.C_w());
            for (Family f : kFamilies) {
                TrueSymbol s;
                if (makeSymbol(it.compact, it.layers, k, f, static_cast<uint64_t>(seed) * 7919u + i, s))
                    symbols[i].push_back(std::move(s));
            }
        }
    };
    runThreads(static_cast<int>(threads), make);
    std::vector<std::string> missing;
    long long filled = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!symbols[i].empty()) {
            ++filled;
            continue;
        }
        missing.push_back(std::string(items[i].compact ? "compact " : "full-range ") +
                          std::to_string(items[i].layers) + " " + kLevelNames[items[i].level]);
    }
    const long long perItem = filled > 0 ? (attempts + filled - 1) / filled : 0;

    std::mutex lock;
    Tally tallies[kLevels][kKinds];
    next = 0;
    auto work = [&] {
        for (size_t i = next++; i < items.size(); i = next++) {
            if (symbols[i].empty()) continue;
            std::mt19937_64 rng(static_cast<uint64_t>(seed) * 1000003u + i);
            Tally local[kKinds];
            const long long cells = static_cast<long long>(symbols[i].size()) * kKinds;
            const long long perCell = (perItem + cells - 1) / cells;
            for (const TrueSymbol& s : symbols[i])
                for (int k = 0; k < kKinds; ++k)
                    for (long long n = 0; n < perCell; ++n) attempt(s, static_cast<Kind>(k), rng, local[k]);
            std::lock_guard<std::mutex> g(lock);
            for (int k = 0; k < kKinds; ++k) tallies[items[i].level][k].add(local[k]);
        }
    };
    runThreads(static_cast<int>(threads), work);

    std::printf("%-8s %-18s %10s %14s %14s %12s %12s\n", "checks", "grids", "attempts", "wrong (data)",
                "wrong (margin)", "right (data)", "right (margin)");
    Tally all;
    for (int level = 0; level < kLevels; ++level) {
        Tally sum;
        for (int k = 0; k < kKinds; ++k) {
            const Tally& t = tallies[level][k];
            sum.add(t);
            std::printf("%-8s %-18s %10lld %14lld %14lld %12lld %12lld\n", kLevelNames[level],
                        kindName(static_cast<Kind>(k)), t.attempts, t.acceptedWrong, t.acceptedWrongMargin,
                        t.acceptedRight, t.acceptedRightMargin);
        }
        std::printf("%-8s %-18s %10lld %14lld %14lld %12lld %12lld\n", kLevelNames[level], "all", sum.attempts,
                    sum.acceptedWrong, sum.acceptedWrongMargin, sum.acceptedRight, sum.acceptedRightMargin);
        all.add(sum);
    }
    std::printf("\nattempts %lld; accepted wrong per attempt: data stage alone %.3g (%lld), with the margin %.3g (%lld)\n",
                all.attempts, rate(all.acceptedWrong, all.attempts), all.acceptedWrong,
                rate(all.acceptedWrongMargin, all.attempts), all.acceptedWrongMargin);
    for (const std::string& m : missing) std::printf("zint makes no such symbol: %s\n", m.c_str());
    return all.acceptedWrongMargin == 0 ? 0 : 1;
}
