/*
 * Supplies SQLite's memory methods from power-of-two size classes, each with its own free list
 * behind one mutex. Allocate puts a header in front of the memory it hands out, and Release, Size
 * and Reallocate step back to that header to learn the block's class and size. Requests above the
 * largest class go straight to malloc and free. InstallSqliteAllocator registers the methods and
 * fills the lists through Release, and has to run before SQLite starts.
 */
#include "engine/platform/sqlite_allocator.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::platform_detail {
namespace {

// The header holds the block's usable size and its class (kLarge for a plain heap block); 16
// bytes keep the block malloc-aligned.
struct Header {
    std::size_t size;
    std::size_t sizeClass;
};
// SQLite gets the address just past the header, so a header of another size could break the
// alignment malloc gave.
static_assert(sizeof(Header) == 16);
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 9;  // 32 B .. 8 KiB
constexpr std::size_t kLarge = ~std::size_t{0};

// Overlays a released block's header, so a list needs no memory of its own.
struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_mutex;
std::array<FreeBlock*, kClasses> g_free{};

// Picks the smallest class that fits: 100 bytes skips 32 and 64 and gives class 2 (128 bytes),
// while 8193 gives kLarge.
std::size_t ClassOf(std::size_t size) {
    std::size_t s = kSmallest;
    for (std::size_t c = 0; c < kClasses; ++c, s *= 2)
        if (size <= s) return c;
    return kLarge;
}

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - sizeof(Header));
}

void* Allocate(int n) {
    if (n <= 0) return nullptr;
    const std::size_t size = static_cast<std::size_t>(n);
    const std::size_t c = ClassOf(size);
    Header* h = nullptr;
    if (c != kLarge) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (FreeBlock* b = g_free[c]) {
                g_free[c] = b->next;
                h = reinterpret_cast<Header*>(b);
            }
        }
        // An empty list falls back to malloc, outside the lock; the block joins the list when it
        // is released.
        if (!h) h = static_cast<Header*>(std::malloc(sizeof(Header) + (kSmallest << c)));
        if (!h) return nullptr;
        *h = {kSmallest << c, c};
    } else {
        h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!h) return nullptr;
        *h = {size, kLarge};
    }
    return h + 1;
}

void Release(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    auto* b = reinterpret_cast<FreeBlock*>(h);
    std::lock_guard<std::mutex> lock(g_mutex);
    // The link overwrites the header's size but not its sizeClass, which the next line still
    // reads. Allocate writes both again on reuse.
    b->next = g_free[h->sizeClass];
    g_free[h->sizeClass] = b;
}

int Size(void* p) {
    return p ? static_cast<int>(HeaderOf(p)->size) : 0;
}

void* Reallocate(void* p, int n) {
    if (!p) return Allocate(n);
    if (n <= 0) {
        Release(p);
        return nullptr;
    }
    const std::size_t have = HeaderOf(p)->size;
    // Shrinking, or growing within the class, keeps the block: 100 bytes hold 128, so 120 needs no
    // copy.
    if (static_cast<std::size_t>(n) <= have) return p;
    void* q = Allocate(n);
    if (!q) return nullptr;  // SQLite keeps the old block
    std::memcpy(q, p, std::min(have, static_cast<std::size_t>(n)));
    Release(p);
    return q;
}

int Roundup(int n) {
    const std::size_t c = ClassOf(static_cast<std::size_t>(n > 0 ? n : 1));
    return c == kLarge ? (n + 7) & ~7 : static_cast<int>(kSmallest << c);
}

int Init(void*) {
    return SQLITE_OK;
}
void Shutdown(void*) {}

}  // namespace

void InstallSqliteAllocator() {
#if defined(__SANITIZE_ADDRESS__)
    return;  // every block stays on the checked heap
#endif
    static std::once_flag once;
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods = {&Allocate, &Release, &Reallocate, &Size,
                                                    &Roundup,  &Init,    &Shutdown,   nullptr};
        // Refused once SQLite has started; it then keeps its own allocator.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) return;
        // The stock: a warm write's blocks are small and few; pages take the largest class.
        for (std::size_t c = 0; c < kClasses; ++c) {
            // Classes 0 to 5 (32 to 1024 bytes) get 32 blocks, classes 6 to 8 get 8.
            const int count = c < 6 ? 32 : 8;
            for (int i = 0; i < count; ++i) {
                auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + (kSmallest << c)));
                if (!h) return;
                *h = {kSmallest << c, c};
                Release(h + 1);
            }
        }
    });
}

}  // namespace engine::platform_detail
