// A warm interface frame allocates nothing: drawing, pointer moves and named presses reuse
// what the first frames set up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/overlay_list.h"
#include "engine/ui/ui_demo.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counts allocations while a test asks for it; the rest of the binary is unaffected.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
namespace {

TEST_F(UiTest, AWarmFrameAllocatesNothing) {
    UiDemo demo = BuildUiDemo();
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
