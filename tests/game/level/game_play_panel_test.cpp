/*
 * Plays the in-run display through simulated time: a test loads a mode, environment and level
 * index, steps the clock, clicks or presses controls by name, then reads the display, the run
 * state and the bike. Timed effects are pinned from both sides, with one check shortly before the
 * moment they are due and one shortly after. Tests that need a running game first step 2 s and
 * click TapToSkip, since that button is not shown until 1.8 s into the start sequence. The flight
 * tests add a hold in the air, so that air time grows by a known amount.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/bike/bikesound.h"
#include "game/level/new_pause_panel_game_play.h"
#include "tests/game/level/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Load, Step, hud, bike, driver, run() and world() come from LevelScreens; the gtest base
// contributes the test life cycle.
class GamePlayPanelTest : public ::testing::Test, public test::LevelScreens {};

}  // namespace

TEST_F(GamePlayPanelTest, TheStartSequenceFollowsTheModeAndTheLevel) {
    struct Case {
        int mode, level;
        bool selfSkips;   // level 16 starts on its own after 1.25 s
        bool offersSkip;  // the tap-to-skip button shows at 1.8 s
        bool betRace;     // no contracts, the leave button instead of pause
    };
    // Level indices count from 0, so index 15 is level 16. Index 19 neither starts on its own nor
    // offers the skip button, so it has to sit through the whole countdown.
    const Case cases[] = {
        {1, 0, false, true, false},
        {3, 15, true, false, false},
        {1, 19, false, false, false},
        {4, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", level index " << c.level);
        Load(c.mode, 0, c.level);
        Step(1.0f);
        EXPECT_EQ(Shown(hud->startingContract), !c.betRace);
        EXPECT_FALSE(Shown(hud->_HUD));
        EXPECT_FALSE(run().isStart);
        EXPECT_EQ(Shown(hud->pauseButton), !c.betRace);
        EXPECT_EQ(Shown(hud->leaveGameButton), c.betRace);
        // Now at 1.4 s, just past the 1.25 s self-start, so a run that has begun here did so on
        // its own.
        Step(0.4f);
        EXPECT_EQ(run().isStart, c.selfSkips);
        EXPECT_EQ(Shown(hud->goText), c.selfSkips);
        // Now at 2.0 s, past the 1.8 s at which the skip button is due.
        Step(0.6f);
        EXPECT_EQ(Shown(hud->tapToSkip), c.offersSkip);
        EXPECT_EQ(Shown(hud->_count_down_panel), !c.selfSkips);
        // What follows checks the full countdown, which a self-started run has already left.
        if (c.selfSkips) continue;
        Step(3.5f);  // 5.5 s
        EXPECT_FALSE(run().isStart);
        // Now at 5.8 s, which pins the unskipped start between 5.5 and 5.8 s.
        Step(0.3f);
        EXPECT_TRUE(run().isStart);
        EXPECT_TRUE(Shown(hud->_HUD));
        EXPECT_FALSE(Shown(hud->tapToSkip));
        Step(2.5f);  // both countdowns (the second a second behind) are over
        EXPECT_FALSE(Shown(hud->startingContract));
        EXPECT_FALSE(Shown(hud->_count_down_panel));
    }
}

TEST_F(GamePlayPanelTest, TapToSkipStartsTheRunAndNoCountdownComesBack) {
    Load(1, 0, 3);
    Step(2.0f);
    driver->Click("TapToSkip");
    EXPECT_TRUE(run().isStart);
    EXPECT_TRUE(Shown(hud->_HUD));
    EXPECT_TRUE(Shown(hud->goText));
    EXPECT_FALSE(Shown(hud->startingContract));
    Step(1.6f);
    EXPECT_FALSE(Shown(hud->goText));
    // Now 9.6 s after loading. An unskipped sequence is over by 8.3 s, so a countdown that
    // survived the skip would have shown itself by now.
    Step(6.0f);
    EXPECT_FALSE(Shown(hud->startingContract));
    EXPECT_FALSE(Shown(hud->_count_down_panel));
}

TEST_F(GamePlayPanelTest, TheEnvironmentNamesTheScreenAndTheSnowHasNoNitro) {
    const struct {
        int environment;
        const char* name;
        bool nitro;
    } cases[] = {{0, "SAHARA DESERT", true},
                 {1, "VOLCANIC LAVA", true},
                 {2, "ICELANDIC SNOW", false},
                 {3, "NIGHT CITY", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        Load(1, c.environment, 4);
        EXPECT_EQ(hud->environmentNameTxt->text(), c.name);
        // Index 4 is shown counted from 1, with a leading space that belongs to the expected text.
        EXPECT_EQ(hud->episodeNumberText->text(), " 5");
        EXPECT_EQ(hud->N2O->gameObject()->activeSelf(), c.nitro);
    }
}

TEST_F(GamePlayPanelTest, AirBonusFigures) {
    const struct {
        float seconds;
        const char* bonus;
        const char* times;
    } cases[] = {{0.6f, "1", ""},
                 {0.99f, "1", ""},
                 {1.0f, "2", "X2"},
                 {3.4f, "14", "X4"},
                 {10.5f, "116", "X11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(NewGamePlayPanel::AirBonusText(c.seconds), c.bonus);
        EXPECT_EQ(NewGamePlayPanel::AirMultiplierText(c.seconds), c.times);
    }
}

TEST_F(GamePlayPanelTest, TheAirPopupShowsWhileFlyingAndCountsTheRunsAirTime) {
    Load();
    Step(2.0f);
    driver->Click("TapToSkip");
    Step(0.5f);
    ASSERT_FALSE(bike->In_Air);
    EXPECT_FALSE(Shown(hud->_in_air_game_object));
    HoldInTheAir();
    Step(3.4f);
    EXPECT_TRUE(bike->In_Air);
    EXPECT_TRUE(Shown(hud->_in_air_game_object));
    EXPECT_NEAR(hud->_in_air_time, 3.4f, 0.03f);
    // The run's total grows at twice the rate of the pop-up's own time, so 3.4 s of flight adds
    // 6.8, and the tolerance is doubled with it.
    EXPECT_NEAR(hud->totalAirTime, 6.8f, 0.06f);
    EXPECT_EQ(hud->_in_air_bonus_text->text(), "14");
    EXPECT_EQ(hud->_in_air_X_times->text(), "X4");
    LetGoJustAboveTheGround();
    Step(2.0f);
    EXPECT_FALSE(bike->In_Air);
    EXPECT_FALSE(Shown(hud->_in_air_game_object));
}

TEST_F(GamePlayPanelTest, ACrashedBikeIsNotInTheAir) {
    // A bike that crashes in the air has no wheels on the ground until its respawn: that is
    // no air time, and the pop-up leaves with the crash.
    Load();
    Step(2.0f);
    driver->Click("TapToSkip");
    Step(0.5f);
    HoldInTheAir();
    Step(1.0f);
    ASSERT_TRUE(Shown(hud->_in_air_game_object));
    bike->Death();
    // Read straight after the crash, before another frame runs. The tolerances below therefore
    // allow about one 0.02 s frame of further growth, counted twice in the total.
    const float air = hud->_in_air_time, total = hud->totalAirTime;
    // Short enough that the bike has not respawned yet, which the next assertion confirms.
    Step(0.8f);
    ASSERT_TRUE(bike->isdead);
    EXPECT_NEAR(hud->_in_air_time, air, 0.021f);
    EXPECT_NEAR(hud->totalAirTime, total, 0.041f);
    EXPECT_FALSE(Shown(hud->_in_air_game_object));
}

TEST_F(GamePlayPanelTest, TheBigAirAnimationWaitsForTenSecondsInTheAir) {
    Load();
    Step(2.0f);
    driver->Click("TapToSkip");
    Step(0.5f);
    HoldInTheAir();
    Animator* popup = hud->_in_air_game_object->GetComponent<Animator>();
    ASSERT_NE(popup, nullptr);
    Step(9.8f);
    EXPECT_FALSE(popup->GetBool("isPlaying"));
    EXPECT_FALSE(popup->GetCurrentAnimatorStateInfo().IsName("_multiplier"));
    // The flight passes from 9.8 s to 10.2 s here, so the animation must start within that gap.
    Step(0.4f);
    EXPECT_TRUE(popup->GetBool("isPlaying"));
    EXPECT_TRUE(popup->GetCurrentAnimatorStateInfo().IsName("_multiplier"));
}

TEST_F(GamePlayPanelTest, NothingMovesDuringATenSecondPause) {
    Load();
    Step(2.0f);
    driver->Click("TapToSkip");
    driver->Press("accelerate");
    Step(2.0f);
    // The bike has to be moving before the pause, or an unchanged position afterwards would prove
    // nothing.
    ASSERT_GT(bike->rgdbdy->velocity().magnitude(), 1.0f);
    driver->Click("Pause");
    // The reference values are taken shortly after the click, once the pause has taken hold.
    Step(0.1f);
    const Vector3 at = bike->transform()->position();
    const float clock = Time::time();
    const float popupTime = hud->_in_air_time;
    Step(10.0f);
    EXPECT_TRUE(NewGamePlayPanel::isPause);
    EXPECT_EQ(bike->transform()->position(), at);
    EXPECT_EQ(Time::time(), clock);
    EXPECT_EQ(hud->_in_air_time, popupTime);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    for (const BikeEngine& e : Bikesound::BikesoundInstance->enginesounds)
        EXPECT_FLOAT_EQ(e.source->volume, 0);
    EXPECT_FALSE(hud->gamePlayAudio->isPlaying());
    driver->Click("Resume");
    Step(0.5f);
    EXPECT_FALSE(NewGamePlayPanel::isPause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(NewPausePanelGamePlay::ins);
    // The accelerator was pressed before the pause and is not released, so the bike must move on
    // after resuming.
    EXPECT_GT((bike->transform()->position() - at).magnitude(), 0.2f);
}

TEST_F(GamePlayPanelTest, LosingFocusPausesAndFocusComingBackKeepsThePause) {
    Load();
    Step(2.0f);
    driver->Click("TapToSkip");
    Step(1.0f);
    world().SetApplicationFocused(false);
    Step(0.5f);
    EXPECT_TRUE(NewGamePlayPanel::isPause);
    ASSERT_TRUE(NewPausePanelGamePlay::ins);
    world().SetApplicationFocused(true);
    Step(0.5f);
    // Regaining focus must not resume by itself: the player would be dropped back into a moving
    // run without having asked for it.
    EXPECT_TRUE(NewGamePlayPanel::isPause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST_F(GamePlayPanelTest, HomeAndRestartFromThePauseScreen) {
    const struct {
        const char* button;
        int scene;
        // Home puts the selection back to index 0, while Restart keeps the index 6 that was
        // loaded.
        int level;  // selected afterwards
    } cases[] = {{"Home", 1, 0}, {"Restart", kTestTrackRunScene, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Load(1, 0, 6);
        Step(2.0f);
        driver->Click("TapToSkip");
        Step(0.5f);
        driver->Click("Pause");
        Step(0.5f);
        const int loads = world().scenes().loadedCount();
        driver->Click(c.button);
        EXPECT_TRUE(GameObject::Find("LoadingPanel"));
        Step(1.0f);
        EXPECT_EQ(world().scenes().loadedCount(), loads);  // the overlay shows for 1.1 s first
        Step(0.2f);
        EXPECT_EQ(world().scenes().loadedCount(), loads + 1);
        EXPECT_EQ(world().scenes().activeSceneBuildIndex(), c.scene);
        EXPECT_EQ(PrefrencesManager::Shared().lastSelecteLevel, c.level);
        // The pause had set the time scale to 0; carried over, it would freeze the newly loaded
        // scene.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    }
}
