// A warm interface frame allocates nothing: drawing, pointer moves and named presses reuse
// what the first frames set up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/overlay_list.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_demo.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counts allocations while a test asks for it; the rest of the binary is unaffected. The
// address sanitizer keeps its own allocator, so there the count is not taken.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// GCC cannot see that the replaced operator new above is what allocated these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace engine::test {
namespace {

TEST_F(UiTest, AWarmFrameAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    UiDemo demo = BuildUiDemo();
    // The demo's own handlers build status strings; what is measured here is the interface.
    demo.accelerate->onPointerDown.RemoveAllListeners();
    demo.accelerate->onPointerUp.RemoveAllListeners();
    OverlayList overlay;
    auto frame = [&] {
        overlay.Clear();
        ui.Draw(overlay);
        ui.HandlePointer(4, PointerPhase::Move, {640, 200});  // a finger wandering on the panel
        ui.PressControl("accelerate");
        ui.ReleaseControl("accelerate");
    };
    ui.HandlePointer(4, PointerPhase::Down, {640, 200});
    for (int i = 0; i < 3; ++i)
        frame();  // warm: glyphs rasterized, lists grown
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 10; ++i)
        frame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_FALSE(overlay.empty());
}

}  // namespace
}  // namespace engine::test
