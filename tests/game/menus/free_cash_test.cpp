// The menu's free cash: the four-step video ladder across launches, the one-video cash, the
// not-enough-cash video that returns to the garage, and the notice when there is no video.
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/window/input_system.h"
#include "game/menus/new_menu_ads_manager.h"
#include "game/menus/new_rewarded_videos_manager_menu.h"
#include "game/progress/progress_store.h"
#include "game/scenes/menu_free_cash.h"
#include "game/services/video_reel_screen.h"
#include "menu_fixture.h"
#include "tests/support/video_fixture.h"

namespace game::test {
namespace {

class FreeCashTest : public MenuTest {
  protected:
    // The menu with its first-visit calendar claimed and closed, and videos ready.
    void OpenMenuWithVideos() {
        OpenMenu();
        Videos::Ready(world);
        Run(1.5f);
        Click("Day1/Claim");
        Run(1.3f);
    }
    void OpenFreeCash() {
        Click("FreeCashOffer");
        ASSERT_EQ(Current(), "FreeCashView");
    }
    bool Open(int step) {
        engine::GameObject* o = driver.Find(("Step" + std::to_string(step) + "/Watch").c_str());
        return o && o->GetComponent<engine::Button>()->interactable;
    }
    bool Claimed(int step) { return Shown(("Step" + std::to_string(step) + "/Claimed").c_str()); }
    void Watch(const std::string& button) {
        Click(button.c_str());
        Run(Videos::kVideoSeconds + 0.1f);
    }
    int Cash() { return record().currentCash.cash; }
    void Escape() {
        runtime.input().state().QueueKey(engine::KeyCode::Escape, true);
        Run(0.02f);
        runtime.input().state().QueueKey(engine::KeyCode::Escape, false);
        Run(0.08f);
    }
    static bool Playing() {
        return engine::World::Current().FindObjectOfType<VideoReelScreen>() != nullptr;
    }

    Videos videos;
};

TEST_F(FreeCashTest, TheLadderPaysEachStepInTurnAndStopsWhenAllAreClaimed) {
    OpenMenuWithVideos();
    OpenFreeCash();
    for (int watched = 0; watched < 4; ++watched) {
        SCOPED_TRACE(watched);
        for (int step = 1; step <= 4; ++step) {
            EXPECT_EQ(Open(step), step == watched + 1) << "step " << step;
            EXPECT_EQ(Claimed(step), step <= watched) << "step " << step;
        }
        EXPECT_FALSE(Shown("AllClaimed"));
        // A later step does not play before its turn.
        if (watched < 3) {
            Click(("Step" + std::to_string(watched + 2) + "/Watch").c_str());
            EXPECT_FALSE(Playing());
        }
        const int before = Cash();
        Watch("Step" + std::to_string(watched + 1) + "/Watch");
        EXPECT_EQ(Cash(), before + kFreeCashLadder[watched]);
        EXPECT_EQ(record().howManyAdsWatched, watched + 1);
    }
    for (int step = 1; step <= 4; ++step) {
        EXPECT_FALSE(Open(step));
        EXPECT_TRUE(Claimed(step));
    }
    EXPECT_TRUE(Shown("AllClaimed"));
    engine::Animator* offer = NewRewardedVideosManagerMenu::ins->freeCashAnim.get();
    ASSERT_NE(offer, nullptr);
    EXPECT_FLOAT_EQ(offer->speed(), 1);  // a second later it stops
    Run(1.05f);
    EXPECT_FLOAT_EQ(offer->speed(), 0);
    // The cash is saved with the ladder.
    std::optional<std::string> saved = engine::Prefs::GetString(prefkeys::kPrefsData);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"howManyAdsWatched\":4"), std::string::npos);
}

TEST_F(FreeCashTest, TheLadderKeepsItsStepsWithinALaunchAndStartsOverOnTheNext) {
    OpenMenuWithVideos();
    // Two steps taken earlier in this launch; the menu opens again (back from a level).
    record().session_Count = 3;
    record().temp_session_Count = 3;
    record().howManyAdsWatched = 2;
    world.scenes().LoadSceneNow(kMenuScene);
    Run(0.1f);
    OpenFreeCash();
    EXPECT_TRUE(Claimed(1) && Claimed(2));
    EXPECT_FALSE(Claimed(3));
    EXPECT_TRUE(Open(3));
    EXPECT_FALSE(Open(1) || Open(2) || Open(4));

    record().session_Count = 4;  // the next launch
    world.scenes().LoadSceneNow(kMenuScene);
    Run(0.1f);
    OpenFreeCash();
    EXPECT_EQ(record().howManyAdsWatched, 0);
    EXPECT_EQ(record().temp_session_Count, 4);
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(Open(step), step == 1) << step;
        EXPECT_FALSE(Claimed(step)) << step;
    }
}

TEST_F(FreeCashTest, TheNotEnoughCashVideoPaysAndGoesBackToTheGarage) {
    OpenMenuWithVideos();
    NewMenuAdsManager* ads = NewMenuAdsManager::menuAdsManagerInstance.get();
    ASSERT_NE(ads, nullptr);
    ads->notEnoughCash->SetActive(true);  // as the garage shows it for an item too dear
    const int before = Cash();
    Click("WatchForCash");
    EXPECT_TRUE(Shown("NotEnoughCash"));  // while the video plays
    Run(Videos::kVideoSeconds + 0.1f);
    EXPECT_EQ(Cash(), before + NewMenuAdsManager::kVideoCash);
    EXPECT_FALSE(Shown("NotEnoughCash"));
    EXPECT_EQ(Current(), "GarageView");
    std::optional<std::string> saved = engine::Prefs::GetString(prefkeys::kPrefsData);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"cash\":" + std::to_string(Cash())), std::string::npos);
}

TEST_F(FreeCashTest, OneVideoPaysAThousandAndTheBonusPaysOnce) {
    OpenMenuWithVideos();
    OpenFreeCash();
    const int before = Cash();
    Watch("QuickCash");
    EXPECT_EQ(Cash(), before + NewMenuAdsManager::kVideoCash);
    EXPECT_EQ(record().howManyAdsWatched, 0);  // not a ladder step

    NewMenuAdsManager* ads = NewMenuAdsManager::menuAdsManagerInstance.get();
    engine::Button* bonus = driver.Find("QuickCash")->GetComponent<engine::Button>();
    ads->freeCashBonusButton = bonus;
    ads->CallFreeCashBonus();
    EXPECT_EQ(Cash(), before + NewMenuAdsManager::kVideoCash + NewMenuAdsManager::kBonusCash);
    EXPECT_FALSE(bonus->interactable);
}

TEST_F(FreeCashTest, BackDuringAVideoClosesTheVideoAndNothingElse) {
    LocalVideoDefaults().forced = engine::ForcedVideoOutcome::Viewer;  // the viewer may close
    OpenMenuWithVideos();
    OpenFreeCash();
    const int before = Cash();
    Click("Step1/Watch");
    ASSERT_TRUE(Playing());
    Escape();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Current(), "FreeCashView");  // the view under the video stays
    Run(Videos::kVideoSeconds);
    EXPECT_EQ(Cash(), before);  // closed early: no reward
    EXPECT_TRUE(Open(1));
    Escape();
    EXPECT_EQ(Current(), "Home");  // without a video, back goes back
}

class NoVideoFreeCashTest : public FreeCashTest {
  protected:
    NoVideoFreeCashTest() { LocalVideoDefaults().forced = engine::ForcedVideoOutcome::None; }
};

TEST_F(NoVideoFreeCashTest, WithoutVideosTheNoticeShowsAndNothingIsPaid) {
    OpenMenuWithVideos();
    OpenFreeCash();
    const int before = Cash();
    Click("Step1/Watch");
    EXPECT_TRUE(Shown("NoVideo"));
    Run(Videos::kVideoSeconds + 0.1f);
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(Claimed(1));
    EXPECT_TRUE(Open(1));
    Run(2.0f);
    EXPECT_FALSE(Shown("NoVideo"));  // the notice goes by itself
}

}  // namespace
}  // namespace game::test
