// Replaces the global allocator of a test binary: it records the largest block
// asked for and refuses blocks above a cap with std::bad_alloc, as a process
// near its memory limit would. Include it in exactly one source file of a
// binary. libjpeg's own allocations go through malloc and are not seen.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace morvalen::testing {

inline std::atomic<std::size_t> largestAllocation{0};
inline std::atomic<std::size_t> allocationCap{std::numeric_limits<std::size_t>::max()};

// Sets the cap for the lifetime of the object.
class AllocationCap {
public:
    explicit AllocationCap(std::size_t bytes) { allocationCap = bytes; }
    ~AllocationCap() { allocationCap = std::numeric_limits<std::size_t>::max(); }
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;
};

}  // namespace morvalen::testing

void* operator new(std::size_t size) {
    std::size_t seen = morvalen::testing::largestAllocation.load();
    while (size > seen && !morvalen::testing::largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (size > morvalen::testing::allocationCap.load()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Out of line, so that the compiler cannot pair an inlined delete with malloc.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The non-throwing forms too (std::stable_sort's buffer comes from them), so
// that every block is freed by the allocator that gave it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
