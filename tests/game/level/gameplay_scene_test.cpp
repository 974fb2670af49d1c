// The gameplay scenes: the selection clamped, the level and scenery brought in, the bike
// spawned at the level's start, and the crash sequence with its automatic respawns.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/bike/rider_ik.h"
#include "game/level/checkpoint.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/menus/mode_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/bike/track_fixture.h"

namespace game {
namespace {

// Each Load replaces the whole runtime, so one test can play several selections in turn. The
// controller and bike pointers belong to the current runtime and must not be kept across a Load.
class Gameplay : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    void TearDown() override { runtime.reset(); }

    // Opens the gameplay scene of `environment` with the selection (mode 1-based, level index).
    void Load(int environment, int level, int mode = 1) {
        PrefrencesManager& p = PrefrencesManager::Shared();
        // The selection is stored before the scene loads, because the scene reads and clamps it
        // while it is being set up.
        p.lastSelectedMode = mode;
        p.lastSelecteEnvironment = environment;
        p.lastSelecteLevel = level;
        // The old runtime is destroyed first. Assigning the new one directly would construct it
        // while the old one was still alive, and two worlds would overlap.
        runtime.reset();
        runtime = std::make_unique<engine::EngineRuntime>();
        RegisterGameScenes(world().scenes());
        // The scene number is brought into 0 to 3 here, but the stored environment keeps the value
        // the test passed, so the clamping under test still has work to do.
        world().scenes().LoadSceneNow(
            GameplaySceneOf(environment < 0 ? 0 : std::min(environment, 3)));
        Step(0.1f);
        controller = GameLevelManagerController::ins.get();
        bike = Singleton<BikeController>::instance.get();
    }
    engine::World& world() { return runtime->world(); }
    void Step(float seconds) { test::RunFor(world(), seconds); }
    GameManager& run() { return *GameManager::instance; }
    engine::Vector3 BikeAt() const { return bike->transform()->position(); }

    std::unique_ptr<engine::EngineRuntime> runtime;
    GameLevelManagerController* controller = nullptr;
    BikeController* bike = nullptr;
};

TEST(SelectionClamp, KeepsTheSelectionWithinTheLevelCounts) {
    // The environment has to be clamped before the level, since the level limit depends on it:
    // environment 7 with level 3 becomes environment 3, whose last index is 1, so the level
    // becomes 1. Negative values of either go to 0.
    struct Case {
        int env, level, wantEnv, wantLevel;
    } cases[] = {
        {0, 24, 0, 19},  // desert level 25 → 20
        {3, 4, 3, 1},    // city level 5 → 2
        {3, 0, 3, 0},   {1, 12, 1, 9}, {2, -1, 2, 0}, {-2, 5, 0, 5}, {7, 3, 3, 1}, {0, -3, 0, 0},
    };
    for (const Case& c : cases) {
        // A separate object for each case, so no case sees another's selection or the shared one.
        PrefrencesManager p;
        p.lastSelecteEnvironment = c.env;
        p.lastSelecteLevel = c.level;
        GameLevelManagerController::ClampSelection(p);
        EXPECT_EQ(p.lastSelecteEnvironment, c.wantEnv) << c.env << ":" << c.level;
        EXPECT_EQ(p.lastSelecteLevel, c.wantLevel) << c.env << ":" << c.level;
    }
}

TEST_F(Gameplay, TheSceneClampsTheSelectionAndPlaysThatLevel) {
    Load(3, 4);  // city level 5
    EXPECT_EQ(PrefrencesManager::Shared().lastSelecteLevel, 1);
    ASSERT_NE(controller->_level_manager.get(), nullptr);
    EXPECT_TRUE(controller->ActiveLevel()->activeInHierarchy());
    Load(0, 24);  // desert level 25
    EXPECT_EQ(PrefrencesManager::Shared().lastSelecteLevel, 19);
    EXPECT_EQ(controller->_levels->transform()->childCount(), 20);
    // The selected level is the child at the clamped index, so index 24 ends up at child 19, the
    // last of the 20.
    EXPECT_TRUE(controller->_levels->transform()->GetChild(19)->gameObject()->activeSelf());
}

TEST_F(Gameplay, TheBikeSpawnsAtTheStartFacingDownTheTrack) {
    Load(0, 0);
    ASSERT_NE(bike, nullptr);
    engine::Transform* start = controller->StartPoint();
    ASSERT_NE(start, nullptr);
    // The start point serves as the first checkpoint, so a crash before any other checkpoint has a
    // place to respawn.
    EXPECT_EQ(Checkpoint::lastPoint.get(), start);
    const engine::Vector3 forward = bike->transform()->rotation() * engine::Vector3(0, 0, 1);
    // The track runs towards smaller z, so facing down it means a forward vector of about (0, 0,
    // -1). The finish checks further down rely on the same direction.
    EXPECT_NEAR(forward.z, -1.0f, 1e-3);
    EXPECT_NEAR(BikeAt().z, start->position().z, 0.5f);
}

TEST_F(Gameplay, TheNightLevelHasNoSceneryAndTheBikesLightOn) {
    // Index 8 is level 9, the night level; index 0 is the daylight counterpart, which shows that
    // the search for the dunes can succeed.
    for (int level : {0, 8}) {
        Load(0, level);
        const bool night = level == 8;
        SCOPED_TRACE(night ? "level 9" : "level 1");
        EXPECT_EQ(engine::GameObject::Find("near dunes") != nullptr, !night);
        ASSERT_TRUE(bike->light_gameobject);
        EXPECT_EQ(bike->light_gameobject->activeSelf(), night);
    }
}

TEST_F(Gameplay, LevelsFourSixAndSixteenSpawnWithoutTheStartAnimation) {
    for (int number : {1, 4, 5, 6, 16, 17}) {
        Load(0, number - 1);
        const bool expected = number != 4 && number != 6 && number != 16;
        ASSERT_TRUE(bike->riderIk);
        ASSERT_TRUE(bike->riderIk->anim);
        EXPECT_EQ(bike->riderIk->anim->GetBool("playStartAnim"), expected) << "level " << number;
        // The rider sits on the seat spring from the start, or once the start animation ends.
        ASSERT_TRUE(bike->riderIk->joint);
        // The spring and the start animation exclude each other at spawn: with the animation
        // playing the seat spring is off, without it the spring holds the rider at once.
        EXPECT_EQ(bike->riderIk->joint->useSpring(), !expected) << "level " << number;
        // Long enough for the start animation to end, after which both kinds of level must have
        // the spring on.
        Step(2.2f);
        EXPECT_TRUE(bike->riderIk->joint->useSpring()) << "level " << number;
    }
}

TEST_F(Gameplay, TwoCrashesRespawnAndTheThirdOpensTheReviveOffer) {
    Load(0, 0);
    int offers = 0;
    // Takes the place of the function that creates the revive panel, so the test can count how
    // often the offer opens.
    run().reviveVideoPanel = [&offers] {
        ++offers;
        return engine::GameObject::Create("revive offer");
    };
    engine::Text* shown = NewGamePlayPanel::instanceGamePlay->_deaths_count_text.get();
    ASSERT_NE(shown, nullptr);
    // Gives the displayed count a known start, so that crash n must show n.
    shown->SetText("0");
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        controller->Failed();
        EXPECT_TRUE(bike->isdead);
        EXPECT_EQ(shown->text(), std::to_string(crash));  // counted at once, across respawns
        Step(0.9f);
        EXPECT_EQ(run().tutorialCount, crash - 1);  // counted 1 s after the crash
        // Now 1.2 s after the crash. The first two crashes have been counted and respawned by
        // then; the third opens the offer instead, which is checked after the loop.
        Step(0.3f);
        if (crash < 3) {
            EXPECT_EQ(run().tutorialCount, crash);
            EXPECT_FALSE(bike->isdead) << "respawned";
            EXPECT_FALSE(run().isDead);
        }
    }
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(run().isDead);
    EXPECT_EQ(run().tutorialCount, 0);  // reset when the offer opens
    EXPECT_TRUE(bike->isdead);
    // Well beyond the time an ordinary respawn takes, so one still pending would have revived the
    // bike by now.
    Step(2.0f);
    EXPECT_TRUE(bike->isdead);  // no respawn behind the offer
}

TEST_F(Gameplay, ACrashAfterTheFinishCountsNothing) {
    Load(0, 0);
    run().isWin = true;
    controller->Failed();
    Step(2.0f);
    EXPECT_TRUE(bike->isdead);  // the rider still falls
    EXPECT_EQ(run().tutorialCount, 0);
}

TEST_F(Gameplay, AFallBelowTheLevelCountsOneCrash) {
    Load(0, 0);
    // Height below which a bike counts as fallen: the lowest ground of the level less the allowed
    // depth. The test places the bike 5 units under it.
    const float floor = controller->_level_manager->lowestGround - controller->fallCrashDepth;
    const engine::Vector3 below{0, floor - 5, BikeAt().z};
    // The rigidbody and the transform are both moved, so that physics and scene agree on the
    // position from the next frame.
    bike->rgdbdy->SetPosition(below);
    bike->transform()->SetPosition(below);
    Step(0.5f);
    EXPECT_TRUE(bike->isdead);
    Step(1.0f);  // still falling, counted once
    // The bike stayed below the limit for many frames before its respawn, so a check that counted
    // in each of them would give far more than 1.
    EXPECT_EQ(run().tutorialCount, 1);
    EXPECT_FALSE(bike->isdead) << "respawned at the last checkpoint";
    EXPECT_GT(BikeAt().y, floor);
}

// Every shipped desert level is finishable; the first with the throttle alone.
TEST_F(Gameplay, ThrottleAloneRidesTheDesertLevelsToTheFinish) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level + 1);
        Load(0, level);
        // An unskipped start falls between 5.5 and 5.8 s, so 6 s is enough for the run to have
        // begun.
        Step(6.0f);  // the countdown
        ASSERT_TRUE(run().isStart);
        const float finishZ = controller->_level_manager->_finish_point->position().z;
        bike->input->AccelerateDown();
        // At most 3000 frames of 0.02 s, one minute of play. The loop ends early once the bike's z
        // drops to the finish; a bike that gets stuck runs out the limit and fails the next check.
        for (int i = 0; i < 60 * 50 && BikeAt().z > finishZ; ++i)
            world().Frame(0.02f);
        EXPECT_LT(BikeAt().z, finishZ);
        EXPECT_FALSE(bike->isdead);
        // A crash followed by a respawn would leave isdead false again, but it would still show in
        // this count.
        EXPECT_EQ(run().tutorialCount, 0);
    }
}

TEST_F(Gameplay, TheCountdownLetsTheScriptedOpponentsGoInTheMultiplayerMode) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Load(0, 0, mode);
        // The flag is static and outlives a world, so it is checked as cleared after each load,
        // before the countdown can set it.
        EXPECT_FALSE(Motorcycle_Controller_AI::isControllable);
        Step(6.0f);
        ASSERT_TRUE(run().isStart);
        EXPECT_EQ(Motorcycle_Controller_AI::isControllable, mode == 2);
    }
}

// Mode content of a level: the two scripted riders are elements 0 and 1 of aiLevelObjects.
TEST_F(Gameplay, ModesShowAndHideTheOpponentContent) {
    struct Case {
        int mode;
        // Expected states: riders covers elements 0 and 1, other covers element 2. The field
        // hidden is the expected activeSelf of the object in aiObjectsToHide, so true means that
        // it is still showing.
        bool riders, other, hidden, easy, multiplayer, isAI;
    } cases[] = {
        {1, false, false, true, true, false, false},
        {2, true, true, false, true, true, true},
        {3, false, false, true, false, false, false},
        {4, false, true, false, true, true, false},  // the bet race: both riders stay hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Load(0, 0, c.mode);
        engine::GameObject* holder = engine::GameObject::Create("content");
        // The holder is inactive while it is being filled, so the LevelManager does not start
        // until its lists are complete and the holder is switched on.
        holder->SetActive(false);
        auto* level = holder->AddComponent<LevelManager>();
        std::vector<engine::GameObject*> riders, objects;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* o = engine::GameObject::Create("ai", holder->transform());
            // These begin inactive while the object to hide begins active, so showing and hiding
            // each appear as a real change.
            o->SetActive(false);
            level->aiLevelObjects.push_back(o);
        }
        engine::GameObject* hide = engine::GameObject::Create("hide", holder->transform());
        level->aiObjectsToHide.push_back(hide);
        holder->SetActive(true);
        // The second wait ends 1.3 s after activation; the later pass must leave the same result
        // as the first.
        for (float wait : {0.1f, 1.2f}) {  // when first active, and after the second pass
            Step(wait);
            EXPECT_EQ(level->aiLevelObjects[0]->activeSelf(), c.riders);
            EXPECT_EQ(level->aiLevelObjects[1]->activeSelf(), c.riders);
            EXPECT_EQ(level->aiLevelObjects[2]->activeSelf(), c.other);
            EXPECT_EQ(hide->activeSelf(), c.hidden);
        }
        EXPECT_EQ(ModeManager::isEasyMode, c.easy);
        EXPECT_EQ(ModeManager::isMultiplayerMode, c.multiplayer);
        EXPECT_EQ(level->isAI, c.isAI);
    }
}

}  // namespace
}  // namespace game
