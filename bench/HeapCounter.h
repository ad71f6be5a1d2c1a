// SPDX-License-Identifier: Apache-2.0
// Peak heap per call for a benchmark program: this header replaces the
// global allocation functions with counting ones, so include it in exactly
// one translation unit of the program (each bench_*.cpp is one).
//
//   vorlix_bench::HeapPeak peak;      // starts at the bytes live now
//   work();
//   peak.bytes();                     // most bytes live beyond that during work()
//
// Counts cover operator new / new[] in every form that reaches them (the
// nothrow forms included); malloc and aligned new are not counted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vorlix_bench {
namespace heap_detail {

inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> peakBytes{0};

inline void* counted(std::size_t n) {
    // a size header in front of each block, so delete knows what it frees
    void* p = std::malloc(n + sizeof(std::max_align_t));
    if (p == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const long long now = liveBytes += static_cast<long long>(n);
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

inline void release(void* q) noexcept {
    if (q == nullptr) return;
    void* p = static_cast<char*>(q) - sizeof(std::max_align_t);
    liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(p));
    std::free(p);
}

}  // namespace heap_detail

// The peak of one measured stretch. One stretch at a time: a new HeapPeak
// restarts the shared peak.
class HeapPeak {
public:
    HeapPeak() : base(heap_detail::liveBytes.load()) { heap_detail::peakBytes = base; }
    long long bytes() const { return heap_detail::peakBytes.load() - base; }

private:
    long long base;
};

}  // namespace vorlix_bench

// Replacements may not be inline; this header's one-TU rule keeps them single.
void* operator new(std::size_t n) { return vorlix_bench::heap_detail::counted(n); }
void* operator new[](std::size_t n) { return vorlix_bench::heap_detail::counted(n); }
void operator delete(void* p) noexcept { vorlix_bench::heap_detail::release(p); }
void operator delete[](void* p) noexcept { vorlix_bench::heap_detail::release(p); }
void operator delete(void* p, std::size_t) noexcept { vorlix_bench::heap_detail::release(p); }
void operator delete[](void* p, std::size_t) noexcept { vorlix_bench::heap_detail::release(p); }
