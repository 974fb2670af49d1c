// The animated panel: opening plays its clip forwards, closing backwards; a close of a panel
// that is not open does nothing unless forced; clip events run the panel's handlers in order.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/run/engine_runtime.h"
#include "game/menus/ui_panel.h"

namespace game {
namespace {

// Builds one panel whose animator state takes its playback speed from a "Speed" parameter, then
// calls the panel directly and reads back that parameter, the active flags and the event index.
// Most checks need no frames, because the parameter changes within the call; only the delayed clip
// events need the world to be stepped.
class UiPanelTest : public ::testing::Test {
  protected:
    UiPanelTest() {
        clip = std::make_shared<engine::AnimationClip>("Open");
        clip->SetLocalScale("", {{0, {0.5f, 0.5f, 1}}, {0.5f, {1, 1, 1}}});
        auto controller = std::make_shared<engine::AnimatorController>("panel");
        controller->AddFloat("Speed", 1);
        // Tying the state to "Speed" lets one clip serve both directions: 2 opens at double speed,
        // -0.5 closes backwards at half speed.
        controller->AddState("Open", clip).SetSpeedParameter("Speed");
        engine::GameObject* o = engine::GameObject::Create("panel");
        animator = o->AddComponent<engine::Animator>(controller);
        panel = o->AddComponent<Ui_Panel>();
        panel->Animated = true;
        panel->controller = animator;
        panel->Clip = clip;
        panel->CustomSpeeds = true;
        panel->Enable_Speed = 2;
        panel->Disable_Speed = 0.5f;
    }
    void TearDown() override { runtime.world().DestroySceneObjects(0, false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.world().Frame(0.02f);
    }
    // Declared first, so the runtime exists before the constructor body creates the panel and is
    // destroyed after the other members.
    engine::EngineRuntime runtime;
    std::shared_ptr<engine::AnimationClip> clip;
    engine::Animator* animator = nullptr;
    Ui_Panel* panel = nullptr;
};

TEST_F(UiPanelTest, OpensForwardsAndClosesBackwardsAtItsOwnSpeeds) {
    panel->Enable(false);
    EXPECT_TRUE(panel->isActive);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2);
    panel->Disable(false);
    EXPECT_FALSE(panel->isActive);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), -0.5f);
}

TEST_F(UiPanelTest, ClosingAPanelThatIsNotOpenNeedsForce) {
    // 7 is a marker that neither opening (2) nor closing (-0.5) would write, so finding it again
    // proves the unforced close left the animator alone.
    animator->SetFloat("Speed", 7);
    panel->Disable(false);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 7);  // untouched
    panel->Disable(true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), -0.5f);
    EXPECT_EQ(panel->trigger_index, -1);  // no events: nothing to run backwards
}

TEST_F(UiPanelTest, ClipEventsRunTheHandlersInOrderAfterTheirDelay) {
    panel->Animation_Trigger();  // no events: nothing happens, nothing breaks
    std::vector<int> ran;
    for (int i = 0; i < 2; ++i) {
        Ui_Panel::Events e;
        e.frames_delay = 2;
        // The index is captured by value, so each handler records its own position after the loop
        // has ended.
        e.fun_evnt.AddListener([&ran, i] { ran.push_back(i); });
        panel->_Events.push_back(std::move(e));
    }
    panel->Enable(true);
    panel->Animation_Trigger();
    Frames(1);
    EXPECT_TRUE(ran.empty());
    // Three frames have now passed against a delay of two. The checks at one and three frames
    // bracket the delay without fixing the exact frame.
    Frames(2);
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_EQ(panel->trigger_index, 1);
    panel->Animation_Trigger();
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
    EXPECT_EQ(panel->trigger_index, 2);
    panel->Animation_Trigger();  // past the last event
    Frames(3);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(UiPanelTest, ANotAnimatedPanelSimplyHides) {
    panel->Animated = false;
    panel->Enable(false);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // No frames are run here: without animation the object must be inactive as soon as the call
    // returns.
    panel->Disable(false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->isActive);
}

}  // namespace
}  // namespace game
