/*
 * Opens the revive offer after a crash and follows its ways out: a watched video, a refusal, and a
 * video watched from the failed screen after refusing. ThirdCrash must run first in each test, as
 * it loads the track, sets the checkpoint and opens the offer. The tests then click buttons by
 * name, step past the video's length and check the panels, run flags, display and rider.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "game/level/checkpoint.h"
#include "game/level/new_fail_panel.h"
#include "game/level/revive_v_ideo_panel.h"
#include "tests/game/level/level_screen_fixture.h"
#include "tests/support/video_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The third crash of a run on the test track: the offer opens as the level controller opens
// it (the rider down, the crash count reset, the display hidden, the sound muted).
class ReviveTest : public ::testing::Test, public test::LevelScreens {
  protected:
    // Sets the crashed state by hand instead of riding into three crashes. It returns void because
    // gtest's ASSERT macros need that; a failed one leaves this helper only, and the calling test
    // goes on.
    void ThirdCrash() {
        Load();
        test::Videos::Ready(world());
        Step(2.0f);
        driver->Click("TapToSkip");
        Step(1.0f);
        GameObject* checkpoint = GameObject::Create("checkpoint");
        checkpoint->transform()->SetPosition({0, 0.2f, -10});
        Checkpoint::lastPoint = checkpoint->transform();
        bike->Death();
        run().isDead = true;
        run().tutorialCount = 0;
        hud->_HUD->SetActive(false);
        AudioListener::volume = 0;
        ASSERT_TRUE(run().reviveVideoPanel);
        run().reviveVideoPanel();
        Step(0.1f);
        ASSERT_TRUE(ReviveVIdeoPanel::instance);
    }
    test::Videos videos;
};

}  // namespace

TEST_F(ReviveTest, AWatchedVideoRevivesAtTheCheckpointWithAFreshCrashAllowance) {
    ThirdCrash();
    // A count of 2 makes the return to 0 visible.
    run().tutorialCount = 2;  // as if counted meanwhile: the revive starts over
    driver->Click("Revive");
    Step(0.5f + test::Videos::kVideoSeconds);
    EXPECT_FALSE(ReviveVIdeoPanel::instance);
    EXPECT_FALSE(run().isDead);
    EXPECT_EQ(run().tutorialCount, 0);
    EXPECT_TRUE(Shown(hud->_HUD));
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    EXPECT_FALSE(bike->isdead);
    EXPECT_NEAR(bike->transform()->position().z, -10, 1.0f);  // at the checkpoint
}

TEST_F(ReviveTest, DecliningOpensTheFailedScreenOverTheOffer) {
    ThirdCrash();
    driver->Click("NoThanks");
    Step(0.1f);
    EXPECT_TRUE(NewFailPanel::instanceFailPanel);
    // The offer stays open under the failed screen, so a later revive has to close both.
    EXPECT_TRUE(ReviveVIdeoPanel::instance);
    EXPECT_TRUE(run().isDead);
    EXPECT_FALSE(Shown(hud->_HUD));
    EXPECT_TRUE(bike->isdead);
}

TEST_F(ReviveTest, TheFailedScreensReviveVideoClosesItAndRevivesTheRider) {
    ThirdCrash();
    driver->Click("NoThanks");
    Step(0.1f);
    driver->Click("ReviveVideo");
    Step(0.5f + test::Videos::kVideoSeconds);
    EXPECT_FALSE(NewFailPanel::instanceFailPanel);
    EXPECT_FALSE(ReviveVIdeoPanel::instance);
    EXPECT_FALSE(run().isDead);
    EXPECT_EQ(run().tutorialCount, 0);
    EXPECT_TRUE(Shown(hud->_HUD));
    EXPECT_FALSE(bike->isdead);
}
