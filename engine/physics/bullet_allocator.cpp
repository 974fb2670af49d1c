#include "engine/physics/bullet_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::physics_detail {
namespace {

constexpr std::size_t kHeader = 16;  // keeps the block malloc-aligned after the header
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 8;  // 32 B .. 4 KiB
constexpr unsigned kLarge = 0xffu;

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_mutex;
std::array<FreeBlock*, kClasses> g_free{};

int ClassOf(std::size_t size) {
    std::size_t s = kSmallest;
    for (int c = 0; c < kClasses; ++c, s *= 2)
        if (size <= s) return c;
    return -1;
}

void* Allocate(std::size_t size) {
    const int c = ClassOf(size);
    unsigned char* raw = nullptr;
    if (c >= 0) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (FreeBlock* b = g_free[static_cast<std::size_t>(c)]) {
                g_free[static_cast<std::size_t>(c)] = b->next;
                raw = reinterpret_cast<unsigned char*>(b);
            }
        }
        if (!raw) raw = static_cast<unsigned char*>(std::malloc(kHeader + (kSmallest << c)));
    } else {
        raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
    }
    if (!raw) return nullptr;
    raw[0] = c >= 0 ? static_cast<unsigned char>(c) : static_cast<unsigned char>(kLarge);
    return raw + kHeader;
}

void Release(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const unsigned c = raw[0];
    if (c == kLarge) {
        std::free(raw);
        return;
    }
    auto* b = reinterpret_cast<FreeBlock*>(raw);
    std::lock_guard<std::mutex> lock(g_mutex);
    b->next = g_free[c];
    g_free[c] = b;
}

}  // namespace

void InstallBulletAllocator() {
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds keep every block on the checked heap, so misuse of a freed Bullet object
    // is still caught.
    return;
#endif
    static std::once_flag once;
    std::call_once(once, [] {
        btAlignedAllocSetCustom(&Allocate, &Release);
        // Stocked up front: the first time a scene has more pairs and contacts than ever before
        // (a fall, a breaking fence) takes blocks from here instead of the heap.
        for (int c = 0; c < kClasses; ++c) {
            // Up to 1 KiB, then the rarer large blocks (the pair cache's tables, made while the
            // physics world is, keep two of the largest).
            const int count = c < 6 ? 128 : 16;
            for (int i = 0; i < count; ++i) {
                auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + (kSmallest << c)));
                if (!raw) return;
                raw[0] = static_cast<unsigned char>(c);
                Release(raw + kHeader);
            }
        }
    });
}

}  // namespace engine::physics_detail
