#pragma once
// Counts heap allocations (malloc, calloc, realloc, the aligned forms, and so every operator new),
// for tests and benchmarks that prove a warm frame allocates nothing. Including it (in one or
// more source files of a binary) replaces the C allocation functions of the process. Under
// the address sanitizer, which owns the allocation functions, nothing is replaced and nothing is
// counted: tests check `kAvailable` and skip.
//
// To find where a counted allocation comes from, set STUNTBIKE_ALLOC_STACKS=1: each one counted
// prints its call stack to stderr (addresses with symbols; `addr2line -e BINARY` or a debug build
// gives the lines).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace allocation_counter {
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
inline bool printStacks = false;

// Starts counting from zero.
inline void Start() {
    printStacks = std::getenv("STUNTBIKE_ALLOC_STACKS") != nullptr;
    if (printStacks) {
        void* frames[1];
        backtrace(frames, 1);  // loads the unwinder now, so the first stack allocates nothing
    }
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
// glibc's own entry points, under the names it also exports.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace allocation_counter::detail {
inline void Count(std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    const long n = allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!printStacks) return;
    thread_local bool inside = false;  // the unwinder may allocate; count that once, not forever
    if (inside) return;
    inside = true;
    void* frames[48];
    const int depth = backtrace(frames, 48);
    char head[96];
    int len = 0;
    for (const char* t = "allocation "; *t; ++t)
        head[len++] = *t;
    char digits[24];
    int d = 0;
    for (long v = n; v > 0 && d < 20; v /= 10)
        digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0)
        head[len++] = digits[--d];
    for (const char* t = ", bytes "; *t; ++t)
        head[len++] = *t;
    d = 0;
    for (std::size_t v = size; v > 0 && d < 20; v /= 10)
        digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0)
        head[len++] = digits[--d];
    head[len++] = '\n';
    if (write(2, head, static_cast<std::size_t>(len)) >= 0) backtrace_symbols_fd(frames, depth, 2);
    inside = false;
}
}  // namespace allocation_counter::detail

// Every heap allocation of the process goes through these: operator new (plain, array, aligned,
// nothrow) ends in malloc or aligned_alloc, and so do C code and the libraries (Bullet, SDL).
// Weak, so that several test files of one binary may include this header: the copies are the
// same and the linker keeps one, which still stands in for the C library's.
extern "C" {
__attribute__((weak)) void* malloc(std::size_t n) noexcept {
    allocation_counter::detail::Count(n);
    return __libc_malloc(n);
}
__attribute__((weak)) void* calloc(std::size_t n, std::size_t size) noexcept {
    allocation_counter::detail::Count(n * size);
    return __libc_calloc(n, size);
}
__attribute__((weak)) void* realloc(void* p, std::size_t n) noexcept {
    allocation_counter::detail::Count(n);
    return __libc_realloc(p, n);
}
__attribute__((weak)) void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    allocation_counter::detail::Count(n);
    return __libc_memalign(alignment, n);
}
__attribute__((weak)) void* memalign(std::size_t alignment, std::size_t n) noexcept {
    allocation_counter::detail::Count(n);
    return __libc_memalign(alignment, n);
}
__attribute__((weak)) int posix_memalign(void** out, std::size_t alignment,
                                         std::size_t n) noexcept {
    allocation_counter::detail::Count(n);
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
__attribute__((weak)) void free(void* p) noexcept {
    __libc_free(p);
}
}
#endif
