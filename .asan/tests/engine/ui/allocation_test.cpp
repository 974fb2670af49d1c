// A warm interface frame allocates nothing: drawing, pointer moves and named presses reuse
// what the first frames set up.
#include <gtest/gtest.h>

#include "engine/render/overlay_list.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_demo.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/allocation_counter.h"

namespace engine::test {
namespace {

TEST_F(UiTest, AWarmFrameAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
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
    allocation_counter::Start();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(allocation_counter::Stop(), 0);
    EXPECT_FALSE(overlay.empty());
}

}  // namespace
}  // namespace engine::test
