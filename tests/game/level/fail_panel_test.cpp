/*
 * Runs the screen shown after a failed run and checks its contract list, its home and restart
 * buttons and the video that skips a level. A test stores a selection, loads a level scene whose
 * run is already dead, and takes the screen from its static instance after one frame. It then
 * calls a button's method, steps frames and compares the active scene, the number of loads and the
 * stored selection. The progress record is shared by the process, so every test and every row of
 * the skip table begins with a fresh launch.
 */
#include "game/level/new_fail_panel.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"
#include "tests/game/bike/track_fixture.h"
#include "tests/support/video_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Not one of the menu or environment scenes, so arriving here after a button means that the level
// itself was loaded again.
constexpr int kLevelScene = 21;

// A failed run: the level run (dead), the video manager and the failed screen as the run
// instantiates it.
class FailPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        for (int index : {1, 4, 5, 6, 7})
            world.scenes().Register(index, "scene" + std::to_string(index), [] {});
        world.scenes().Register(kLevelScene, "level", [] {
            GameObject::Create("Ads")->AddComponent<_ads_manager>();
            // The run is marked dead before the screen is built, so the screen finds a failed run
            // from the start.
            GameObject::Create("run")->AddComponent<GameManager>()->isDead = true;
            NewFailPanel::Build();
        });
    }
    PrefrencesManager& record() { return PrefrencesManager::Shared(); }
    // The selection is stored before the load, because the screen is built during it. `loads` is
    // taken after the load, so a test that expects one more scene compares with `loads + 1`.
    NewFailPanel* Fail(int mode, int environment, int level) {
        record().lastSelectedMode = mode;
        record().lastSelecteEnvironment = environment;
        record().lastSelecteLevel = level;
        world.scenes().LoadSceneNow(kLevelScene);
        loads = world.scenes().loadedCount();
        world.Frame(0.02f);
        return NewFailPanel::instanceFailPanel.get();
    }
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    int Scene() { return world.scenes().activeSceneBuildIndex(); }
    // Modes count from 1, environments and levels from 0. The result refers into the shared
    // record, so assigning through it changes the progress the screen reads, and an index out of
    // range throws.
    Level& LevelAt(int mode, int env, int level) {
        return record()
            .mode.at(static_cast<std::size_t>(mode - 1))
            .enviroment.at(static_cast<std::size_t>(env))
            .levels.at(static_cast<std::size_t>(level));
    }

    test::Videos videos;
    World world;
    int loads = 0;
};

}  // namespace

TEST_F(FailPanelTest, TheContractsShowWhatTheRunHasEarned) {
    Star& s = LevelAt(1, 0, 2).totalStar;
    // The first and third contracts are earned and the middle one is not, so a screen that mixed
    // up the order or showed one state for all three would be caught.
    s.star = {1, 0, 1};
    NewFailPanel* screen = Fail(1, 0, 2);
    ASSERT_NE(screen, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool earned = s.star[i] == 1;
        EXPECT_EQ(screen->contractObjective[i]->text(), s.contractText[i]);
        EXPECT_EQ(screen->completedNotCompleted[i]->text(), earned ? "COMPLETED" : "NOT COMPLETED");
        EXPECT_EQ(screen->tickObjectives[i]->activeSelf(), earned);
        EXPECT_EQ(screen->crossObjectives[i]->activeSelf(), !earned);
    }
}

TEST_F(FailPanelTest, HomeOpensTheMenuWithTheFirstLevelSelected) {
    NewFailPanel* screen = Fail(1, 1, 6);
    screen->HomeFunction();
    world.Frame(0.02f);
    EXPECT_EQ(Scene(), 1);
    // Only the level goes back to 0; environment 1 stays selected.
    EXPECT_EQ(record().lastSelecteLevel, 0);
    EXPECT_EQ(record().lastSelecteEnvironment, 1);
}

TEST_F(FailPanelTest, RestartReloadsTheLevelAlive) {
    NewFailPanel* screen = Fail(1, 0, 4);
    screen->RestartFunction();
    world.Frame(0.02f);
    EXPECT_EQ(Scene(), kLevelScene);
    // The active scene has the same index before and after a restart, so the count of loads is
    // what proves that it was loaded again.
    EXPECT_EQ(world.scenes().loadedCount(), loads + 1);
    EXPECT_EQ(record().lastSelecteLevel, 4);
}

TEST_F(FailPanelTest, AWatchedSkipVideoMovesTheSelectionOnAsIfTheLevelWereFinished) {
    struct Case {
        int mode, env, level;
        int scene;  // loaded afterwards
        int mode2, env2, level2;
    };
    // Index 5 moves to 6 in scene 4, and index 19, the last of environment 0, moves to the first
    // level of environment 1 in scene 5. The end of environment 2 returns to scene 1 with mode 1,
    // environment 0, level 0 selected. In environment 3 the selection stays and the same level is
    // loaded again.
    const Case cases[] = {
        {1, 0, 5, 4, 1, 0, 6},           {1, 0, 19, 5, 1, 1, 0}, {2, 1, 3, 5, 2, 1, 4},
        {3, 1, 9, 6, 3, 2, 0},           {1, 2, 8, 6, 1, 2, 9},  {2, 2, 9, 1, 1, 0, 0},
        {1, 3, 0, kLevelScene, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", environment " << c.env
                                        << ", level index " << c.level);
        test::FreshLaunch();
        // The last index is 19 in environment 0 and 9 in environments 1 and 2. Below it there is a
        // next level, which is locked first so that the unlock checked later must come from the
        // skip.
        if (c.env < 3 && c.level < (c.env == 0 ? 19 : 9))
            LevelAt(c.mode, c.env, c.level + 1).levelUnlocked = 0;
        if (c.env < 2)
            record().mode.at(c.mode - 1).enviroment.at(c.env + 1).environmentUnlocked = 0;
        record().mode.at(static_cast<std::size_t>(c.mode - 1)).modeUnlocked = 0;
        NewFailPanel* screen = Fail(c.mode, c.env, c.level);
        ASSERT_NE(screen, nullptr);
        test::Videos::Ready(world);
        screen->SkipLevelCallForVideo();
        // The 1.2 seconds beyond the video's length leave time for the reward and the scene load
        // that follows it.
        Step(1.2f + test::Videos::kVideoSeconds);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(world.scenes().loadedCount(), loads + 1);  // one load, even for the city
        EXPECT_EQ(record().lastSelectedMode, c.mode2);
        EXPECT_EQ(record().lastSelecteEnvironment, c.env2);
        EXPECT_EQ(record().lastSelecteLevel, c.level2);
        if (c.env < 3 && c.level < (c.env == 0 ? 19 : 9)) {
            EXPECT_EQ(LevelAt(c.mode, c.env, c.level + 1).levelUnlocked, 1);
        }
        // Finishing the last level of environment 0 or 1 by video must also unlock the environment
        // after it.
        if (c.env < 2 && c.level == (c.env == 0 ? 19 : 9)) {
            EXPECT_EQ(record().mode.at(c.mode - 1).enviroment.at(c.env + 1).environmentUnlocked, 1);
        }
        if (c.env == 2 && c.level == 9) {
            EXPECT_EQ(record().mode.at(static_cast<std::size_t>(c.mode - 1)).modeUnlocked, 1);
        }
    }
}
