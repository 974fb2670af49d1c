/*
 * Tests the desert introduction and two small level behaviours by stepping simulated time. The
 * introduction runs in a full runtime with the game's scenes, and its tests follow it from loading
 * to the hand-over to scene 1, whether skipped or left alone, along with its lighting and its
 * logged events. The word volume and the tutorial button need no scene, so they run in a bare
 * world with physics, on objects built by hand. Checks come in pairs around the moment an effect
 * is due, which makes the step lengths part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/render/light.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_test_driver.h"
#include "game/level/desert_intro_scene.h"
#include "game/level/on_a_tutorial.h"
#include "game/level/word_combination_logic_tamsk.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

class IntroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        RegisterGameScenes(runtime.world().scenes());
        // Registers an empty scene 1 if the game's scenes bring none, so the hand-over has a
        // target; the tests look at nothing but its build index.
        if (!runtime.world().scenes().HasScene(1))
            runtime.world().scenes().Register(1, "menu", [] {});
        runtime.world().scenes().LoadSceneNow(kIntroScene);
    }
    void Step(float seconds) { test::RunFor(runtime.world(), seconds); }
    int Scene() { return runtime.world().scenes().activeSceneBuildIndex(); }
    bool LoadingShown() {
        // Yields null once another scene has replaced the introduction, so the overlay then counts
        // as not shown.
        DesertIntroScene* intro = runtime.world().FindObjectOfType<DesertIntroScene>();
        return intro && intro->_loading_panel && intro->_loading_panel->activeInHierarchy();
    }
    EngineRuntime runtime;
};

}  // namespace

TEST_F(IntroTest, LeftAloneItOpensTheMenuAfterTwentyNineSeconds) {
    Step(27.9f);
    EXPECT_EQ(Scene(), kIntroScene);
    EXPECT_FALSE(LoadingShown());
    DesertIntroScene* intro = runtime.world().FindObjectOfType<DesertIntroScene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->DesertIntroEnv->activeSelf());
    // Now at 28.1 s: the overlay is due at about 28 s and hides the scenery. The menu follows
    // roughly 1.1 s later, between 29.1 and 29.3 s.
    Step(0.2f);
    EXPECT_TRUE(LoadingShown());
    EXPECT_FALSE(intro->DesertIntroEnv->activeSelf());
    Step(1.0f);  // 29.1 s
    EXPECT_EQ(Scene(), kIntroScene);
    Step(0.2f);
    EXPECT_EQ(Scene(), 1);
}

// Counts the enabled lights as each frame is drawn (the late update comes just before).
class LitWhenDrawn : public Behaviour {
  public:
    std::vector<int> suns;
    void LateUpdate() override {
        // The list is reused from frame to frame, so it is emptied first; lights left from an
        // earlier frame would be counted again or might be gone.
        lights_.clear();
        gameObject()->world().FindObjectsOfType(lights_);
        int lit = 0;
        for (Light* l : lights_)
            lit += l->isActiveAndEnabled();
        suns.push_back(lit);
    }

  private:
    std::vector<Light*> lights_;
};

// The desert scenery loaded on top brings its own sun: every frame, from the first, is drawn
// with one sun, as a level of the desert is (two add up and wash the sand out to white).
TEST_F(IntroTest, EveryFrameIsDrawnWithOneSun) {
    // Added before the first step, so that the very first frame is recorded too. One second at
    // 0.02 s a frame gives the 50 entries expected below.
    auto* probe = GameObject::Create("probe")->AddComponent<LitWhenDrawn>();
    Step(1.0f);
    ASSERT_EQ(probe->suns.size(), 50u);
    for (std::size_t frame = 0; frame < probe->suns.size(); ++frame)
        EXPECT_EQ(probe->suns[frame], 1) << "frame " << frame;
    DesertIntroScene* intro = runtime.world().FindObjectOfType<DesertIntroScene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->_stand_in_sun->isActiveAndEnabled());  // the scenery's sun took over
}

TEST_F(IntroTest, SkipOpensTheMenuAfterTheLoadingOverlay) {
    Step(3.0f);
    UiTestDriver(runtime.world()).Click("Skip");
    EXPECT_TRUE(LoadingShown());
    // 1.1 s after the click the introduction is still the active scene; by 1.3 s the menu has
    // replaced it.
    Step(1.1f);
    EXPECT_EQ(Scene(), kIntroScene);
    Step(0.2f);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(IntroTest, OnlyASkippedIntroductionIsAFunnelStep) {
    RecordingAnalytics events;
    Analytics::SetService(&events);
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "left alone");
        runtime.world().scenes().LoadSceneNow(kIntroScene);
        // The recorder keeps events from both passes, so each pass looks only at those logged
        // after its own scene load.
        const std::size_t from = events.events().size();
        Step(3.0f);
        if (skip) UiTestDriver(runtime.world()).Click("Skip");
        // A skip needs just the overlay's time, while the untouched introduction needs more than
        // 29 s; 3 s have already passed in both cases.
        Step(skip ? 1.5f : 30.0f);
        EXPECT_EQ(Scene(), 1);
        std::vector<std::string> steps;
        for (std::size_t i = from; i < events.events().size(); ++i)
            if (events.events()[i].standard) steps.push_back(events.events()[i].name);
        EXPECT_EQ(steps,
                  skip ? std::vector<std::string>{"skipOnIntro"} : std::vector<std::string>{});
    }
    // The recorder is a local variable, so the service must let go of it before the test returns.
    Analytics::SetService(nullptr);
}

namespace {

class ExtrasTest : public ::testing::Test {
  protected:
    ExtrasTest() { world.AddSubsystem(&physics); }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 2.1 s becomes 105 frames even if the float
        // product falls just under 105, where plain truncation would lose one.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // Declared before the world, which is given its address, so physics is built first and
    // destroyed last.
    PhysicsWorld physics;
    World world;
};

}  // namespace

TEST_F(ExtrasTest, AWordVolumeFlashesTheScreenWordEachTimeTheRiderPasses) {
    GameObject* volume = GameObject::Create("word volume");
    auto* words = volume->AddComponent<WordCombinationLogicTamsk>();
    words->alphabetWorldly = GameObject::Create("word in the level");
    words->alphabetCanvas = GameObject::Create("word on the screen");
    words->alphabetCanvas->SetActive(false);
    GameObject* rider = GameObject::Create("rider body");
    rider->SetTag("Player");
    auto* body = rider->AddComponent<BoxCollider>();
    GameObject* other = GameObject::Create("opponent");
    auto* stranger = other->AddComponent<BoxCollider>();

    // The handler is called directly, without a physical contact. This collider's object lacks the
    // Player tag, so nothing may change.
    words->OnTriggerEnter(*stranger);
    Step(0.1f);
    EXPECT_TRUE(words->alphabetWorldly->activeSelf());
    EXPECT_FALSE(words->alphabetCanvas->activeSelf());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // On the second pass the word in the level is already hidden, and the word on the screen
        // must flash all the same.
        words->OnTriggerEnter(*body);
        Step(0.02f);
        EXPECT_FALSE(words->alphabetWorldly->activeSelf());
        EXPECT_TRUE(words->alphabetCanvas->activeSelf());
        // 2.12 s after the pass the word is still on the screen; at 2.32 s it is gone.
        Step(2.1f);
        EXPECT_TRUE(words->alphabetCanvas->activeSelf());
        Step(0.2f);
        EXPECT_FALSE(words->alphabetWorldly->activeSelf());
        EXPECT_FALSE(words->alphabetCanvas->activeSelf());
    }
}

TEST_F(ExtrasTest, ATutorialPressesItsButtonAMomentLater) {
    GameObject* o = GameObject::Create("tutorial");
    auto* tut = o->AddComponent<OnATutorial>();
    auto* button = GameObject::Create("next page")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    tut->btn = button;
    tut->OnAObject();
    Step(0.3f);
    EXPECT_EQ(clicks, 0);
    // The press comes between 0.3 and 0.4 s after the call, and exactly once.
    Step(0.1f);
    EXPECT_EQ(clicks, 1);
}
