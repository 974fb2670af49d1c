#pragma once
// Counts heap allocations made through operator new, for tests and benchmarks that prove a
// warm frame allocates nothing. Include this header in exactly ONE source file of a binary: it
// replaces the global allocation functions (malloc and free underneath). Under the address
// sanitizer, which owns the allocation functions, nothing is replaced and nothing is counted:
// tests check `kAvailable` and skip.
#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation_counter {
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

// Starts counting from zero.
inline void Start() {
    allocations = 0;
    counting = true;
}
// Stops counting and returns the allocations seen since Start.
inline long Stop() {
    counting = false;
    return allocations.load();
}
}  // namespace allocation_counter

#ifndef __SANITIZE_ADDRESS__
// GCC cannot see that these replacements pair malloc with free and warns where they inline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (allocation_counter::counting.load(std::memory_order_relaxed))
        allocation_counter::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif
