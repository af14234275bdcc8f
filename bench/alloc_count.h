#pragma once
// Counts every heap allocation of a benchmark binary, to show which steps make none. Include it in
// exactly one source file of the binary: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long> allocations{0};

inline void* countedAlloc(size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace bench

void* operator new(size_t n) {
    return bench::countedAlloc(n);
}
void* operator new[](size_t n) {
    return bench::countedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
