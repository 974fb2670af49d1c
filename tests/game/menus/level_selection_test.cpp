// The level buttons' looks (locked, open with stars, next to play) and what a touch loads.
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/play_btn_highlight.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

// Checks how the level buttons mirror the record and what touching one starts. The look tests edit
// the record, call CheckingForLockingUnlocking to refresh the buttons, and read the result through
// Look and Stars without opening the level view. The touch tests let the menu run on for a
// measured time and look at the scene, the view or the prefs. Modes are counted from 1 in
// lastSelectedMode but from 0 in the record's mode list, so mode 1 goes with Desert(0).
class LevelSelectionTest : public MenuTest {
  protected:
    LevelSelectionManager& levels() { return *LevelSelectionManager::ins.get(); }
    // "locked", "open" or "next" for level index i, or "" when none (or more than one) shows.
    std::string Look(int i) {
        // Reads the button's own active flag, not its state in the hierarchy, because the level
        // view is closed in most of these tests and everything inside it would count as hidden.
        auto shown = [&](const std::vector<engine::Ref<engine::GameObject>>& list) {
            return list.at(static_cast<std::size_t>(i))->activeSelf();
        };
        const bool l = shown(levels().lockedButtons), o = shown(levels().unlockedButtons),
                   n = shown(levels().aboutToPlayButtons);
        // The bools add up as integers, so 0 means that no look is active and 2 or 3 that several
        // are.
        if (l + o + n != 1) return "";
        return l ? "locked" : (o ? "open" : "next");
    }
    // Which star icons of level i's open button show, as "101".
    std::string Stars(int i) {
        // Relies on the button's layout: the star group must be its first child and the three
        // icons the group's first children, in order.
        engine::Transform* stars =
            levels().unlockedButtons.at(static_cast<std::size_t>(i))->transform()->children()[0];
        std::string s;
        for (int k = 0; k < 3; ++k)
            s += stars->children()[static_cast<std::size_t>(k)]->gameObject()->activeSelf() ? '1'
                                                                                            : '0';
        return s;
    }
    std::vector<Level>& Desert(int mode) { return record().mode.at(mode).enviroment.at(0).levels; }
};

TEST_F(LevelSelectionTest, LooksFollowTheRecord) {
    OpenMenu();
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 0;
    for (Level& l : Desert(0))
        l.levelUnlocked = 0;
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(Look(0), "next");  // nothing open: the first level still waits to be played
    EXPECT_EQ(Look(1), "locked");

    // Two levels are unlocked. The newest one, index 1, waits to be played, the one before it
    // turns open with its stars, and index 2 stays locked.
    Desert(0)[0].levelUnlocked = 1;
    Desert(0)[0].totalStar.star = {1, 0, 1};
    Desert(0)[1].levelUnlocked = 1;
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(Look(0), "open");
    EXPECT_EQ(Stars(0), "101");
    EXPECT_EQ(Look(1), "next");
    EXPECT_EQ(Look(2), "locked");
    EXPECT_EQ(levels().totalLevelsUnlocked, 2);
}

// Mode 4 has no levels of its own here: the refresh rewrites it to 3, whose levels are Desert(2).
// With indexes 0 to 2 unlocked, 1 is open, 2 is next and 3 is locked.
TEST_F(LevelSelectionTest, TheBetRaceShowsTheChallengeLevels) {
    OpenMenu();
    record().lastSelectedMode = 4;
    record().lastSelecteEnvironment = 0;
    for (int i = 0; i < 3; ++i)
        Desert(2)[static_cast<std::size_t>(i)].levelUnlocked = 1;
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(record().lastSelectedMode, 3);
    EXPECT_EQ(Look(1), "open");
    EXPECT_EQ(Look(2), "next");
    EXPECT_EQ(Look(3), "locked");
}

TEST_F(LevelSelectionTest, TheLastDesertLevelOncePlayedShowsItsStars) {
    OpenMenu();
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 0;
    for (Level& l : Desert(0))
        l.levelUnlocked = 1;
    // Index 19 is the last desert level, so no later one can be unlocked to turn it from next to
    // open. isLevelPlayed decides instead, and stars alone are not enough.
    Desert(0)[19].totalStar.star = {1, 1, 0};
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(Look(19), "next");  // open but not finished yet
    Desert(0)[19].isLevelPlayed = true;
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(Look(19), "open");
    EXPECT_EQ(Stars(19), "110");
}

TEST_F(LevelSelectionTest, StarsOfAnotherEnvironmentDoNotCarryOver) {
    OpenMenu();
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 0;
    Desert(0)[0].totalStar.star = {1, 1, 1};
    // Unlocking the second level gives the first its open look, the one whose icons Stars reads.
    Desert(0)[1].levelUnlocked = 1;
    levels().CheckingForLockingUnlocking();
    ASSERT_EQ(Stars(0), "111");
    std::vector<Level>& lava = record().mode[0].enviroment[1].levels;
    lava[0].levelUnlocked = 1;
    // The same buttons serve both environments, so the refresh must switch icons off as well as
    // on, or the desert's three stars would remain.
    lava[0].totalStar.star = {0, 0, 0};
    lava[1].levelUnlocked = 1;
    record().lastSelecteEnvironment = 1;
    levels().CheckingForLockingUnlocking();
    EXPECT_EQ(Stars(0), "000");
}

TEST_F(LevelSelectionTest, ADesertLevelLoadsTheDesertSceneAfterTheLoadingView) {
    OpenMenu();
    Click("Play");
    Click("Easy");
    Click("Desert");
    Click("Level 1");
    EXPECT_EQ(Current(), "Loading");
    EXPECT_EQ(record().lastSelecteLevel, 0);
    // The two runs bracket the delay: after about 1 s the menu is still the active scene, and
    // within the next 0.4 s the desert has replaced it.
    Run(1.0f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), kMenuScene);
    Run(0.4f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), LevelSelectionManager::kDesertScene);
}

TEST_F(LevelSelectionTest, ALevelPastTheDesertsLoadsNothingButIsKept) {
    OpenMenu();
    record().dailyRewardNumber = 8;  // no calendar opening over the menu at 1.5 s
    record().lastSelectedMode = 1;
    record().lastSelecteEnvironment = 0;
    // Desert levels have indexes 0 to 19, so 20 is the first one past them. The run of 1.5 s is
    // longer than a desert level needs to load, so a scene change would have shown by then.
    levels().SelectionLevelNumber(20);
    Run(1.5f);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), kMenuScene);
    EXPECT_EQ(Current(), "Home");
    EXPECT_NE(engine::Prefs::GetString("prefsData").find("\"lastSelecteLevel\":20"),
              std::string::npos);
}

TEST_F(LevelSelectionTest, TheFirstMultiplayerTouchAsksForTheRidersName) {
    OpenMenu();
    record().lastSelectedMode = 2;
    record().lastSelecteEnvironment = 0;
    ASSERT_FALSE(record().isMultiplayer_Data_Entered);
    levels().SelectionLevelNumber(0);
    Run(0.02f);
    EXPECT_TRUE(Shown("NameEntry"));
    EXPECT_FALSE(Shown("Searching"));
    buttons().Back();  // the player closes it without a name
    Run(0.02f);
    // The name is asked for once: the second touch goes on to the search although no name was
    // entered.
    levels().SelectionLevelNumber(1);
    Run(0.02f);
    EXPECT_TRUE(Shown("Searching"));
    EXPECT_FALSE(Shown("NameEntry"));
}

TEST_F(LevelSelectionTest, ThePlayButtonPulsesUntilPressedOnceAcrossLaunches) {
    OpenMenu();
    auto* pulse = driver.Find("Play")->GetComponent<engine::Animator>();
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(driver.Find("Play")->GetComponent<PlayBtnHighlight>()->IsFirstTimePlay);
    Click("Play");
    EXPECT_EQ(engine::Prefs::GetInt("Pressed"), 1);
    OpenMenu();  // a later launch
    // The scene was loaded again, so the button is looked up afresh instead of using the pointer
    // from the first menu. The prefs are kept in between, which is what makes this a later launch.
    pulse = driver.Find("Play")->GetComponent<engine::Animator>();
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FALSE(driver.Find("Play")->GetComponent<PlayBtnHighlight>()->IsFirstTimePlay);
}

}  // namespace
}  // namespace game::test
