#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::bullet_memory {
namespace {

// Each block carries its size class in front of it; the header keeps the 16-byte alignment malloc
// gives, and Bullet aligns within the block as it does with plain malloc.
constexpr size_t kHeader = 16;
constexpr int kClasses = 9;  // 32 bytes to 8 KiB by powers of two
constexpr int kLarge = kClasses;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    std::atomic<uint64_t> heap{0};
};

Pools& pools() {
    static Pools* p = new Pools;  // never destroyed: Bullet objects may be freed during exit
    return *p;
}

int sizeClass(size_t n) {
    size_t size = 32;
    for (int c = 0; c < kClasses; ++c, size *= 2)
        if (n <= size) return c;
    return kLarge;
}

size_t classSize(int c) {
    return size_t{32} << c;
}

void* allocate(size_t n) {
    Pools& p = pools();
    const int c = sizeClass(n);
    if (c != kLarge) {
        std::lock_guard lock(p.mutex);
        if (FreeBlock* b = p.free[c]) {
            p.free[c] = b->next;
            return b;
        }
    }
    p.heap.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + (c == kLarge ? n : classSize(c))));
    if (!raw) throw std::bad_alloc();
    *reinterpret_cast<int*>(raw) = c;
    return raw + kHeader;
}

void release(void* block) {
    if (!block) return;
    auto* raw = static_cast<unsigned char*>(block) - kHeader;
    const int c = *reinterpret_cast<int*>(raw);
    if (c == kLarge) {
        std::free(raw);
        return;
    }
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[c];
    p.free[c] = b;
}

// Installed before main, ahead of every Bullet object: a block freed through another allocator than
// the one that made it would corrupt the heap.
const bool installed = [] {
    btAlignedAllocSetCustom(allocate, release);
    return true;
}();

}  // namespace

uint64_t heapAllocations() {
    return pools().heap.load(std::memory_order_relaxed);
}

}  // namespace engine::bullet_memory
